#pragma once
// The one 640 x 480 picture, handed between the thread that draws into it (the
// game's) and the thread that shows it (the window's). A spinlock guards it:
// drawing takes it about a thousand times per board, each for a few pixels, so
// the lock must cost next to nothing when nobody else holds it.
#include "canvas.h"
#include "picture_changes.h"

// Drawing side. Lock, draw into the canvas, unlock. The unlock returns true
// when the showing side has not yet been told that the picture changed: the
// caller then wakes it, once, after the unlock.
const Canvas& LockFrameForDrawing();
bool UnlockFrameAfterDrawing();

// Showing side. Lock, copy the canvas out, unlock. Locking clears the pending
// wake-up, so any drawing after the unlock asks for a new one.
const Canvas& LockFrameForShowing();
void UnlockFrameAfterShowing();

// Showing side, in one call: brings `shown` (the picture as the window shows
// it) up to date with the frame and returns where it changed, or the whole
// picture when `whole`. The lock is held only to copy the frame out, so the
// game's drawing never waits for the comparison.
PictureChanges TakeFrameChanges(uint8_t* shown, bool whole);
