#pragma once
// The game's icon on its SDL window (_NET_WM_ICON on X), so that a window
// manager shows it rather than its own default.
#include <SDL.h>

void GiveWindowItsIcon(SDL_Window* window);
