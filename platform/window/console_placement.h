#pragma once
// Where the window opens beside its console (the terminal, or the Windows
// console window, that the program was started from), so that the result
// line written there at the end is in view without moving a window. Each
// window system finds the console and the screen's work area itself.
#include <cstdint>

// An area of the screen, in screen pixels; right and bottom are just past it.
struct ScreenArea {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct ScreenPoint {
  int32_t x = 0, y = 0;
  bool operator==(const ScreenPoint& other) const { return x == other.x && y == other.y; }
};

// The top-left corner for a window of this outer size (its frame included)
// within the work area. Beside the console where the work area has room:
// right of it, else left, below, above, in line with the console's top (or
// left) edge as far as the work area allows. Where no side has room, where it
// covers the least of the console while the console's left edge (the start
// of each line a terminal writes) stays in view; else its top edge (its
// first lines); else the least at all. A window longer than the work area on
// an axis starts at the work area's start on that axis.
ScreenPoint PlaceBesideConsole(const ScreenArea& console, const ScreenArea& workArea, int32_t width,
                               int32_t height);
