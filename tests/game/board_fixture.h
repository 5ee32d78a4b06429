#pragma once
// Boards for the rule tests, written as lists of marks.
#include <initializer_list>

#include "board.h"

struct Mark {
  int16_t column, row, side;
};

inline void ClearBoard() {
  for (int16_t i = 1; i <= BoardSize; i++)
    for (int16_t j = 1; j <= BoardSize; j++) Board[i][j] = CellEmpty;
}

inline void PlaceMarks(std::initializer_list<Mark> marks) {
  for (const Mark& m : marks) Board[m.column][m.row] = m.side;
}

// count marks of one side from (column, row), stepping by (dc, dr)
inline void PlaceLine(int16_t column, int16_t row, int16_t dc, int16_t dr, int16_t count, int16_t side) {
  for (int16_t k = 0; k < count; k++) Board[column + k * dc][row + k * dr] = side;
}

inline int CountCells(int16_t value) {
  int n = 0;
  for (int16_t i = 1; i <= BoardSize; i++)
    for (int16_t j = 1; j <= BoardSize; j++) n += Board[i][j] == value;
  return n;
}
