#include "moves.h"

#include "board.h"
#include "graph.h"
#include "random_cells.h"

int32_t MouseX = 0;
int32_t MouseY = 0;
int32_t MouseButtons = 0;

void PlayerMove() {
  int16_t before;
  do {
    while (!LeftButtonDown()) {
    }
    ReadMouseState(MouseX, MouseY, MouseButtons);
    // C++ division truncates toward zero: x from -31 to -1 still gives column 1.
    const int32_t column = MouseX / CellWidth + 1;
    const int32_t row = MouseY / CellHeight + 1;
    before = CellPlayer;  // a press that names no cell counts as one on an occupied cell
    if (OnBoard(column, row)) {
      before = Board[column][row];
      if (before == CellEmpty) Board[column][row] = CellPlayer;
    }
    while (LeftButtonDown()) {
    }
  } while (before != CellEmpty);
}

void ComputerMove() {
  const int16_t column = int16_t(RandomCellIndex() + 1);  // the column is drawn first
  const int16_t row = int16_t(RandomCellIndex() + 1);
  Board[column][row] = CellComputer;
}
