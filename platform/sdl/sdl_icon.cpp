/*
 * Turns the icon's palette indices into opaque 32-bit pixels and gives them to the window through
 * a temporary SDL surface.
 */
#include "sdl_icon.h"

#include <cstdint>
#include <vector>

#include "ega_palette.h"
#include "window_icon.h"

void GiveWindowItsIcon(SDL_Window* window) {
  const size_t count = size_t(WindowIconSize) * size_t(WindowIconSize);
  std::vector<uint32_t> pixels(count);
  for (size_t i = 0; i < count; i++) {
    const EgaColour& colour = EgaColours[WindowIconIndices[i] & 15];
    pixels[i] = 0xff000000u | uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | colour.b;
  }
  // The surface borrows the pixels without copying them, so the vector must outlive it;
  // SDL_FreeSurface leaves them alone.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), WindowIconSize, WindowIconSize, 32,
                                                         WindowIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;  // the window manager's own icon shows
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
