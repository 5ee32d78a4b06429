#pragma once
// One mark on the board for one side. Neither move draws anything or looks for
// five in a row.
#include <cstdint>

// The cursor position and buttons read with the last press the person's move saw.
extern int32_t MouseX;
extern int32_t MouseY;
extern int32_t MouseButtons;

// Waits for presses until one lands on an empty cell, marks it for the person,
// and returns after that press is released. Presses on occupied cells, or so
// far outside the window that they name no cell, are used up without effect.
void PlayerMove();
// Writes the computer's mark into a random cell, whatever it holds.
void ComputerMove();
