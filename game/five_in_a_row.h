#pragma once
// Five in a row: a side wins with RunLength marks in an unbroken line along a
// row, a column or a diagonal. A line never continues across an edge.
#include <cstdint>

// True when the start cell and the next four cells from it, stepping by
// (columnStep, rowStep), all hold the side; then Winner is set to the side.
bool FiveFrom(int16_t column, int16_t row, int16_t side, int16_t columnStep, int16_t rowStep);
// Scans the whole board for both sides; true when either has five in a row.
// Winner ends as the last side found: 1 whenever the person has a line.
bool CheckWin();
