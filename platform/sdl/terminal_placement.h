#pragma once
// Where the SDL window opens: beside the terminal that the program was
// started from, where X tells where that is, so that the result line written
// there stays in view; elsewhere (on Wayland, or with no terminal known)
// where SDL centres it, as the window system may place it anyway.
#include <SDL.h>

// For a window whose drawing area is width x height, once SDL's video runs.
SDL_Point PlaceBesideTerminal(int width, int height);
