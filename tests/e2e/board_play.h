#pragma once
// A game played on the board as a person plays it: cells read from the
// window's picture, and moves that wait until their cross shows.
#include <string>

#include <gtest/gtest.h>

#include "expected_pictures.h"
#include "game_session.h"
#include "window_driver.h"
#include "window_expectations.h"

enum class Shown { Empty, Cross, Ellipse };

// A cell as the picture shows it. The picture only ever gains pixels, so an
// ellipse means the computer holds the cell, whatever was drawn there before.
inline Shown CellShown(const RgbImage& image, int column, int row) {
  if (image.width != 640 || image.height != 480) return Shown::Empty;  // the window has gone
  const int left = (column - 1) * 32, top = (row - 1) * 24;
  if (image.At(left + 1, top + 12) == White) return Shown::Ellipse;  // its leftmost point
  if (image.At(left + 16, top + 12) == White) return Shown::Cross;   // where the diagonals meet
  return Shown::Empty;
}

class BoardPlay : public GameSession {
 protected:
  void Click(int column, int row) { HeldClick((column - 1) * 32 + 16, (row - 1) * 24 + 12); }

  // Clicks an empty cell and waits until its cross shows; returns false when
  // the cross did not come (the game is over or stuck).
  bool Move(int column, int row) {
    const RgbImage before = window_->Capture();
    Click(column, row);
    if (Eventually([&] { return CellShown(window_->Capture(), column, row) != Shown::Empty; })) return true;
    ADD_FAILURE() << "no mark came in cell (" << column << ", " << row << "); "
                  << ShownDifference(WithCross(before, column, row), "move");
    return false;
  }

  // The first cell of the row, from the left, that the picture shows empty:
  // the computer may have taken any cell picked in advance.
  int FirstEmptyColumn(int row) {
    const RgbImage board = window_->Capture();
    for (int column = 1; column <= 20; column++)
      if (CellShown(board, column, row) == Shown::Empty) return column;
    return 1;
  }
  bool MoveInRow(int row) { return Move(FirstEmptyColumn(row), row); }

  // One move towards five crosses in columns 1 to 5 of `row`: on the first
  // of them that is empty, going on in the next row (and `row` with it) once
  // the computer has taken one of them. `crosses` is how many the row held
  // before the move: 4, and this move made five. False when no move came.
  bool MoveTowardsFive(int& row, int& crosses) {
    const RgbImage board = window_->Capture();
    int column = 0;
    crosses = 0;
    for (int c = 1; c <= 5; c++) {
      const Shown shown = CellShown(board, c, row);
      if (shown == Shown::Ellipse) {
        row++;
        c = 0;
        column = crosses = 0;
      } else if (shown == Shown::Cross) {
        crosses++;
      } else if (column == 0) {
        column = c;
      }
    }
    if (column == 0) {
      ADD_FAILURE() << "five crosses in row " << row << " and the game goes on";
      return false;
    }
    return Move(column, row);
  }
};
