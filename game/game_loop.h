#pragma once
// The one game a run plays: start, turns, end.
#include <cstdint>

constexpr uint8_t KeyEscape = 27;

// The last character read at the start of a turn; 0 before any.
extern uint8_t LastKey;

// Opens the window, resets the board with the computer's mark in cell (10, 10),
// seeds the computer's dice and draws the first picture.
void InitGame();
// Plays one turn: the person's move and, unless it made five, the computer's.
// Returns true when the game is over.
bool PlayTurn();
// Writes the result line, waits for one key and returns the exit status: 0, or
// the run-time error number when the line could not be written.
int EndGame();
// The whole run: InitGame, turns until the game is over, EndGame.
int PlayGame();
