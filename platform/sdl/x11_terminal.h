#pragma once
// The terminal that the program was started from, as the X server shows it,
// for the window to open beside it (x11_terminal.cpp); where SDL has no X,
// nothing of it (x11_none.cpp). Before the window opens.
#include <cstdint>

#include "console_placement.h"

struct X11Terminal {
  // Its window with the window manager's frame, in screen pixels.
  ScreenArea outer;
  // That frame's widths around the window, which the game's window gets too.
  int32_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
};

// The window that WINDOWID names, as most terminals set it for the programs
// they run; else the one that has the keyboard focus, before the game's own
// window takes it. False where there is none, or X cannot say.
bool FindX11Terminal(X11Terminal& terminal);
