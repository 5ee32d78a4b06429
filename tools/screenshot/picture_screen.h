#pragma once
// The game's first picture, drawn by the game's own DrawBoard into a screen
// in memory: the grid and the computer's mark in the centre cell.
#include "canvas.h"

const Canvas& FirstPicture();
