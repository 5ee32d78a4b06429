#pragma once
// The frame that the drawing calls draw into, and the frame as a window shows
// it, the same for every window: compared with what the window shows, the
// areas that changed enlarged by the largest whole factor that fits, centred
// on black (picture_scaling.h), in the 16 colours as the window's pixels hold
// them (window_backend.h).
#include <cstdint>

#include "canvas.h"
#include "picture_scaling.h"

// The 640 x 480 picture that the drawing calls draw into, black at first.
const Canvas& DrawingFrame();
// A drawing call has changed it: the next ShowFrame shows where.
void FrameChanged();

// --- handed in by the window system's code ---

// The window's drawing area is now width x height: the cursor maps by the new
// scaling at once, and the next ShowFrame shows the whole window.
void OnWindowResized(int32_t width, int32_t height);
// The window may have lost what it showed (an expose, a restore): the next
// ShowFrame shows the whole window.
void OnWindowContentLost();
// Where the picture stands in the window, for cursor positions.
const PictureScaling& PictureInWindow();

// Shows whatever has changed since the last time, if anything: the areas
// that hold the frame's changes, or the whole window when it was resized or
// lost. False when the window could not show it; the next ShowFrame then
// shows the whole window.
bool ShowFrame();
