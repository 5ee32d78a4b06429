#pragma once
// Mouse and keyboard events of the SDL window, turned into the shared input
// state (input_state.h) that the game polls. Runs on the window's thread.
#include <SDL.h>

// Handles the event when it is mouse or keyboard input; ignores any other.
void TakeInputEvent(const SDL_Event& event);
