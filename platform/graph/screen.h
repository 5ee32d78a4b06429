#pragma once
// The seam between the drawing calls (drawing.cpp) and the window backend that
// shows their result. The real backend is the SDL window; tests link a scripted
// stand-in that keeps the picture in memory.
#include "canvas.h"

// Called before every drawing operation. Returns the 640 x 480 screen canvas,
// held for drawing until ReleaseScreen. When no window could be opened it
// writes the "not in graphics mode" error and ends the program with status 1.
const Canvas& AcquireScreen();
// Called after every drawing operation: the picture may have changed.
void ReleaseScreen();
