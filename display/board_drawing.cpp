#include "board_drawing.h"

#include "board.h"
#include "graph.h"

int16_t x1, y1, x2, y2;

void DrawBoard() {
  for (int16_t i = 1; i <= BoardSize; i++) {
    for (int16_t j = 1; j <= BoardSize; j++) {
      x1 = (i - 1) * CellWidth;
      y1 = (j - 1) * CellHeight;
      x2 = i * CellWidth;
      y2 = j * CellHeight;
      if (Board[i][j] == CellPlayer) DrawCross(x1, y1, x2, y2);
      if (Board[i][j] == CellComputer) DrawNought(x1, y1, x2, y2);
      Rectangle(x1, y1, x2, y2);
    }
  }
}

// The steps are the cell size itself, not right - left and bottom - top: the
// copies shifted one pixel end one pixel inside the neighbouring cells.
void DrawCross(int16_t left, int16_t top, int16_t right, int16_t /*bottom*/) {
  MoveTo(left, top);
  LineRel(CellWidth, CellHeight);
  MoveTo(right, top);
  LineRel(-CellWidth, CellHeight);
  MoveTo(left + 1, top + 1);
  LineRel(CellWidth, CellHeight);
  MoveTo(right + 1, top + 1);
  LineRel(-CellWidth, CellHeight);
}

void DrawNought(int16_t left, int16_t top, int16_t /*right*/, int16_t /*bottom*/) {
  MoveTo(left, top);
  Ellipse(left + CellWidth / 2, top + CellHeight / 2, 0, 360, CellWidth / 2 - 1, CellHeight / 2 - 1);
}
