#include "terminal_placement.h"

#include <cstring>

#include "console_placement.h"
#include "x11_terminal.h"

namespace {

// The work area (the screen less the window manager's panels,
// _NET_WORKAREA) of the screen that shows the point; of the first screen
// where none does.
bool WorkAreaAt(const SDL_Point& point, ScreenArea& area) {
  int display = 0;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&point, &bounds)) {
      display = i;
      break;
    }
  }
  SDL_Rect work;
  if (SDL_GetDisplayUsableBounds(display, &work) != 0) return false;
  area = ScreenArea{work.x, work.y, work.x + work.w, work.y + work.h};
  return true;
}

}  // namespace

SDL_Point PlaceBesideTerminal(int width, int height) {
  const SDL_Point centred{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED)};
  X11Terminal terminal;
  if (strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0 || !FindX11Terminal(terminal)) return centred;
  const ScreenArea& outer = terminal.outer;
  ScreenArea work;
  if (!WorkAreaAt(SDL_Point{(outer.left + outer.right) / 2, (outer.top + outer.bottom) / 2}, work)) return centred;
  // The window gets a frame like the terminal's. With SDL 2 the window
  // manager puts the frame's top-left corner where the window asks to be
  // (ICCCM's north-west gravity); SDL 3's SDL 2 layer puts the window itself
  // there, its frame up and left of it. The place planned holds the frame
  // either way: one frame's left side and title bar more, up and left.
  const int32_t left = terminal.frameLeft, top = terminal.frameTop;
  const ScreenPoint at = PlaceBesideConsole(outer, work, width + 2 * left + terminal.frameRight,
                                            height + 2 * top + terminal.frameBottom);
  return SDL_Point{at.x + left, at.y + top};
}
