#include "window_scale.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "desktop_scale.h"
#include "x11_scale.h"

namespace {

// GDK_SCALE as dots per inch, where it is a whole factor; 0 where it is
// not set, or is something else.
double GdkScaleDpi() {
  const char* scale = getenv("GDK_SCALE");
  if (scale == nullptr || *scale == '\0') return 0;
  char* end = nullptr;
  errno = 0;
  const long factor = strtol(scale, &end, 10);
  if (*end != '\0' || errno != 0 || factor < 1) return 0;
  return double(factor) * OneTimesDpi;
}

// The window's size in points and its surface's in pixels, as last noted.
int Points[2] = {1, 1};
int Pixels[2] = {1, 1};

int ToPixels(int points, int axis) {
  // Rounded down, as SDL's own points are: a point covers the pixels from
  // its own to the next one's.
  const long long scaled = (long long)points * Pixels[axis];
  const long long quotient = scaled / Points[axis];
  return int(scaled % Points[axis] != 0 && scaled < 0 ? quotient - 1 : quotient);
}

}  // namespace

void AskForDevicePixels() {
  // SDL 2 enlarges a Wayland window's surface into its device pixels
  // through its renderer, which follows the person's own choice of smooth
  // scaling unless told.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, "nearest", SDL_HINT_OVERRIDE);
  // SDL 3's SDL 2 layer would otherwise run Wayland with window sizes in
  // device pixels and no high-DPI window ("scale to display"): the picture
  // would open at 1x of the device pixels, half its size at a scale of 2.
  SDL_SetHintWithPriority("SDL_VIDEO_WAYLAND_SCALE_TO_DISPLAY", "0", SDL_HINT_OVERRIDE);
}

int32_t OpeningFactor() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || strcmp(driver, "x11") != 0) return 1;
  double dpi = GdkScaleDpi();
  if (dpi == 0) dpi = X11XftDpi();
  SDL_Rect workArea;
  if (SDL_GetDisplayUsableBounds(0, &workArea) != 0) return 1;
  return FactorThatFits(FactorForDpi(dpi), workArea.w, workArea.h);
}

void NoteSurfaceSize(SDL_Window* window, int width, int height) {
  int pointsWide = 0, pointsHigh = 0;
  SDL_GetWindowSize(window, &pointsWide, &pointsHigh);
  if (pointsWide <= 0 || pointsHigh <= 0 || width <= 0 || height <= 0) return;
  Points[0] = pointsWide;
  Points[1] = pointsHigh;
  Pixels[0] = width;
  Pixels[1] = height;
}

void PointsToSurfacePixels(int& x, int& y) {
  x = ToPixels(x, 0);
  y = ToPixels(y, 1);
}
