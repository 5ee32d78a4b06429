#pragma once
// The window opens beside the console window that the program writes its
// result line to, where GetConsoleWindow gives one that shows: the console of
// Windows' own console host, the program's own or the one it was started
// from. Windows Terminal gives only a hidden stand-in, and no place to go by.
#include "win32_api.h"

// Moves the window, sized but not yet shown, beside the console within the
// work area of the console's monitor (console_placement.h); leaves it where it
// is when there is no console window to go by.
void MoveBesideConsole(HWND window);
