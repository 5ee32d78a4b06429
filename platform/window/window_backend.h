#pragma once
// What each window system provides, in a few plain functions that only the
// shared layer calls (window_graph.cpp, window_input.cpp, window_frame.cpp),
// all on the program's one thread. The window system's code hands in what it
// takes: input through the input state's On... functions (input_state.h), and
// what happened to the window through window_frame.h's OnWindow... functions.
#include <cstddef>
#include <cstdint>

#include "picture_changes.h"

// Opens the window, black, and shows it; false when no window can be had (no
// desktop, a screen smaller than 640 x 480). Called once.
bool OpenNativeWindow();

// Takes in every event that waits. When none waits yet, first waits up to
// waitMs for one (0: not at all).
void TakeWindowInput(int waitMs);

// Where a 32-bit pixel keeps each colour, and the bits that make it opaque.
struct PixelLayout {
  int redShift = 16, greenShift = 8, blueShift = 0;
  uint32_t opaque = 0;
};

// The 32-bit pixels that the window shows from: its drawing area, or its own
// copy of it. pitch counts pixels from one row to the next. fresh: they hold
// nothing shown yet (a new surface), so the whole window is drawn into them.
struct WindowPixels {
  uint32_t* pixels = nullptr;
  size_t pitch = 0;
  int32_t width = 0, height = 0;
  PixelLayout layout;
  bool fresh = false;
};

// The pixels to draw into now; no pixels when the window has none it can
// draw into.
WindowPixels PixelsToDraw();
// Puts these areas of the pixels (window pixels, right and bottom exclusive)
// on the screen; false when they could not be shown.
bool ShowAreas(const PictureArea* areas, int count);

// Ends the program at once with this status, from anywhere (a signal or a
// console handler too), running no static destructors.
[[noreturn]] void EndProgramAtOnce(int status);
