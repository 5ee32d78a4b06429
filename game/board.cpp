/*
 * Defines the shared game state; zeroed cells equal CellComputer until InitGame.
 */
#include "board.h"

int16_t Board[BoardSize + 1][BoardSize + 1];
int16_t Winner = 0;
