#pragma once
// Mouse and keyboard events of the SDL window, turned into the facts that the
// shared input state (input_state.h) takes in: the only writer of that state
// in the SDL backend.
#include <SDL.h>

#include "picture_scaling.h"

// Handles the event when it is mouse or keyboard input (SDL's own, or X's
// through x11_pointer.h); ignores any other. Cursor positions go to the game
// in picture pixels (PicturePixelAt), also left of or above the picture.
void HandleInputEvent(const SDL_Event& event, const PictureScaling& scaling);
// Lets go of every button held for the game that X says is up: a release that
// happened where it could not reach the window. While a button is held, also
// takes the cursor from X where SDL's own events bring the buttons.
void CheckButtonsReleasedElsewhere(const PictureScaling& scaling);
