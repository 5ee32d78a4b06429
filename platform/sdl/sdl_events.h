#pragma once
// Mouse and keyboard events of the SDL window, turned into the shared input
// state (input_state.h) that the game polls. Runs on the window's thread.
#include <SDL.h>

#include "picture_scaling.h"

// From now on takes the buttons from the window system's own events for this
// window rather than from SDL's, asks it where the pointer is when SDL puts it
// on the window's edge, and turns off SDL's own pointer grab. That grab is
// taken and let go behind the real input: a press just beside the window after
// a click in it came to the window on its edge, and its release went
// elsewhere, leaving the button held and the next press ignored. False when
// the window is not an X window; SDL's mouse events and its grab are then used.
bool TakePointerFromWindowSystem(SDL_Window* window);
// Lets go of every button held for the game that the window system says is
// up: a release that happened where it could not reach the window.
void DropButtonsReleasedElsewhere();

// Called before the events that wait are taken in, one after the other: a
// press and its release found waiting together were held back on the way,
// and the game is shown the press before its release.
void BeginInputBatch();

// Handles the event when it is mouse or keyboard input; ignores any other.
// Cursor positions go to the game in picture pixels (PicturePixelAt), also
// left of or above the picture.
void TakeInputEvent(const SDL_Event& event, const PictureScaling& scaling);
