#include "five_in_a_row.h"

#include "board.h"

namespace {

// The six directions, in the order they are tried, until one finds five.
// Between them they reach every line of five from one of its end cells.
bool FiveFromAnyDirection(int16_t column, int16_t row, int16_t side) {
  return FiveFrom(column, row, side, -1, +1)    // left and down
         || FiveFrom(column, row, side, -1, 0)  // left
         || FiveFrom(column, row, side, -1, -1) // left and up
         || FiveFrom(column, row, side, 0, -1)  // up
         || FiveFrom(column, row, side, +1, -1) // right and up
         || FiveFrom(column, row, side, 0, +1); // down
}

}  // namespace

bool FiveFrom(int16_t column, int16_t row, int16_t side, int16_t columnStep, int16_t rowStep) {
  int16_t count = 0;
  for (;;) {
    if (Board[column][row] == side) {
      count++;
      column += columnStep;
      row += rowStep;
    }
    if (count == RunLength) break;
    if (!OnBoard(column, row)) break;
    if (Board[column][row] != side) break;
  }
  if (count != RunLength) return false;
  Winner = side;
  return true;
}

bool CheckWin() {
  bool found = false;
  for (int16_t side = CellComputer; side <= CellPlayer; side++)
    for (int16_t column = 1; column <= BoardSize; column++)
      for (int16_t row = 1; row <= BoardSize; row++) {
        // Every direction's try would start by reading this cell and give up:
        // read it once instead.
        if (Board[column][row] != side) continue;
        if (FiveFromAnyDirection(column, row, side)) {
          found = true;
          Winner = side;
        }
      }
  return found;
}
