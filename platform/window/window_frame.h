#pragma once
// The frame as a window shows it, the same for every window: the drawing
// calls' frame (frame_handoff.h) compared with what the window shows, and the
// areas that changed enlarged by the largest whole factor that fits, centred
// on black (picture_scaling.h), in the 16 colours as the window's pixels
// hold them. All of it on the thread that shows the window (the window's
// thread on a desktop, the browser's in a web page).
#include <cstddef>
#include <cstdint>

#include "picture_changes.h"
#include "picture_scaling.h"

// --- called by the window ---

// The frame has changed (the window was woken): the next ShowFrame shows
// where it changed.
void FrameChanged();
// The window's drawing area is now width x height: the cursor maps by the new
// scaling at once, and the next ShowFrame shows the whole window.
void WindowResized(int32_t width, int32_t height);
// The window may have lost what it showed (an expose, a restore): the next
// ShowFrame shows the whole window.
void WindowContentLost();
// Where the picture stands in the window, for cursor positions.
const PictureScaling& PictureInWindow();
// Shows whatever has changed since the last time, if anything: the areas
// that hold the frame's changes, or the whole window when it was resized or
// lost. False when the window could not show it; the next ShowFrame then
// shows the whole window.
bool ShowFrame();

// --- provided by each window ---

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
