#pragma once
// The pointer of an SDL window on X taken from X's own events, where SDL was
// built with X (x11_pointer.cpp); elsewhere nothing of it (x11_pointer_none.cpp)
// and SDL's own mouse events serve. Window thread only.
#include <SDL.h>

#include <cstdint>

#include "picture_scaling.h"

// From now on takes the buttons from X's own events for this window rather
// than from SDL's, asks X where the pointer is when SDL puts it on the
// window's edge, and turns off SDL's own pointer grab. That grab is taken and
// let go behind the real input: a press just beside the window after a click
// in it came to the window on its edge, and its release went elsewhere,
// leaving the button held and the next press ignored. False when the window
// is not an X window.
bool TakePointerFromX11(SDL_Window* window);
bool PointerComesFromX11();

// A window-system event of the window: presses, releases and motion from X.
void TakeX11Event(const SDL_SysWMmsg& message, const PictureScaling& scaling);
// SDL puts a pointer that is outside the window onto the window's edge (when
// the pointer leaves, or moves while a button is held); X says where it is.
void CorrectEdgeMotion(uint32_t windowId, int& x, int& y);
// Lets go of every button held for the game that X says is up: a release
// that happened where it could not reach the window.
void DropButtonsReleasedElsewhere();
