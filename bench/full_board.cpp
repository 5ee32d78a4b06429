/*
 * Fills the shared Board, which DrawBoard then paints.
 */
#include "full_board.h"

#include "board.h"
#include "board_drawing.h"
#include "memory_screen.h"

void FillFullBoard() {
  // Cells count from 1; (1, 2) sums to 3, an ellipse.
  for (int16_t i = 1; i <= BoardSize; i++)
    for (int16_t j = 1; j <= BoardSize; j++) Board[i][j] = (i + j) % 2 == 0 ? CellPlayer : CellComputer;
}

void ClearOurScreen() { ResetMemoryScreen(); }

void DrawOurBoard() { DrawBoard(); }
