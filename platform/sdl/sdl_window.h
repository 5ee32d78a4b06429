#pragma once
// What the SDL window's own parts (the X connection's watch, x11_display.h)
// call back into the window.

// The window system has gone (its X server or Wayland compositor ended):
// writes one line on standard error and ends the program at once with status
// 1. While the window opens, the line is the one of a window that could not
// be opened.
[[noreturn]] void EndOnLostDisplay();
