#pragma once
// The state of the one game a run plays: the board, the values a cell can hold,
// the side that made five in a row, and the sizes that fix the board.
#include <cstdint>

constexpr int16_t BoardSize = 20;   // cells per row and per column
constexpr int16_t CellWidth = 32;   // pixels
constexpr int16_t CellHeight = 24;  // pixels
constexpr int16_t RunLength = 5;    // marks in an unbroken line that win

// A mark's value is its side's number: 0 the computer, 1 the person.
constexpr int16_t CellComputer = 0;
constexpr int16_t CellPlayer = 1;
constexpr int16_t CellEmpty = 2;

// Whether a column and row name a cell of the board.
inline bool OnBoard(int32_t column, int32_t row) {
  return column >= 1 && column <= BoardSize && row >= 1 && row <= BoardSize;
}

// Board[i][j]: column i, row j, each 1 to BoardSize; index 0 is never used, so
// the rules read like the game's coordinates. Row index varies fastest.
extern int16_t Board[BoardSize + 1][BoardSize + 1];
// The side whose five in a row was found last; 0 until then.
extern int16_t Winner;
