#include "five_in_a_row.h"

#include "board.h"

namespace {

// The six directions, in the order they are tried. Between them they reach every
// line of five from one of its end cells.
constexpr int16_t DirectionCount = 6;
constexpr int16_t ColumnSteps[DirectionCount] = {-1, -1, -1, 0, +1, 0};
constexpr int16_t RowSteps[DirectionCount] = {+1, 0, -1, -1, -1, +1};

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
    if (column > BoardSize || row > BoardSize || column < 1 || row < 1) break;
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
        for (int16_t d = 0; d < DirectionCount; d++)
          if (FiveFrom(column, row, side, ColumnSteps[d], RowSteps[d])) {
            found = true;
            Winner = side;
            break;
          }
      }
  return found;
}
