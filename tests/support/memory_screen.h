#pragma once
// A window backend that keeps the 640 x 480 screen in memory, for tests and
// benchmarks of the drawing calls without a display.
#include "canvas.h"

// Black screen, current position (0, 0), counters zero.
void ResetMemoryScreen();
const Canvas& MemoryScreen();
// How often the drawing calls took and gave back the screen; a give-back
// without a take, or a second take before the give-back, counts as misuse.
int MemoryScreenAcquires();
int MemoryScreenReleases();
int MemoryScreenMisuses();
