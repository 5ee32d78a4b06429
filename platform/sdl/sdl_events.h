#pragma once
// Mouse and keyboard events of the SDL window, turned into the shared input
// state (input_state.h) that the game polls. Runs on the window's thread.
#include <SDL.h>

#include <cstdint>

#include "picture_scaling.h"

// Called before the events that wait are taken in, one after the other: a
// press and its release found waiting together were held back on the way,
// and the game is shown the press before its release.
void BeginInputBatch();

// A cursor position in window pixels, to the game in picture pixels.
void SetCursorFromWindow(int32_t windowX, int32_t windowY, const PictureScaling& scaling);
// A button going down or up, for the game (see BeginInputBatch).
void TakeButton(int32_t bit, bool down);

// Handles the event when it is mouse or keyboard input; ignores any other.
// Cursor positions go to the game in picture pixels (PicturePixelAt), also
// left of or above the picture.
void TakeInputEvent(const SDL_Event& event, const PictureScaling& scaling);
