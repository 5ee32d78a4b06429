#pragma once
// The game's icon: four cells of its board, crosses in two of them and the
// computer's ellipses in the other two, white on black, with the game's own
// proportions (a cell 4:3, the grid and ellipses one line wide, a cross two).
// Laid out here in whole pixels for one icon size, so that the picture and
// the scalable drawing agree.
#include <cstdint>

enum class Mark { Cross, Ellipse };

// A cell as the game's Rectangle sees it: the first pixels of its four lines.
struct IconCell {
  int32_t left, top, right, bottom;
  Mark mark;
};

struct IconLayout {
  int32_t size;         // the icon is size x size pixels
  bool grid;            // small icons leave the grid out: it would crowd the marks
  int32_t lineWidth;    // the thickness of the grid lines and the ellipses
  int32_t crossWidth;   // the thickness of the crosses' lines
  int32_t cellWidth;    // from one grid line to the next; even, so that an
  int32_t cellHeight;   // ellipse has a centre pixel between them
  int32_t boardLeft;    // the first pixel of the board's left and top lines
  int32_t boardTop;

  static constexpr int Cells = 2;  // in a row and in a column
  IconCell CellAt(int column, int row) const;
  // The ellipse of a cell: centre pixel and outer radii, as the game draws it.
  int32_t EllipseCentreX(const IconCell& cell) const { return cell.left + cellWidth / 2; }
  int32_t EllipseCentreY(const IconCell& cell) const { return cell.top + cellHeight / 2; }
  int32_t EllipseRadiusX() const { return cellWidth / 2 - lineWidth; }
  int32_t EllipseRadiusY() const { return cellHeight / 2 - lineWidth; }
  // A cross is drawn with a square brush of crossWidth pixels whose offsets
  // from the line start here: centred on the grid's lines.
  int32_t CrossBrushStart() const { return (lineWidth - crossWidth) / 2; }
  // A mark is clipped to its cell, the cell's lines included.
  int32_t CellBoxWidth() const { return cellWidth + lineWidth; }
  int32_t CellBoxHeight() const { return cellHeight + lineWidth; }
  // The board's extent, the lines of the grid included.
  int32_t BoardWidth() const { return Cells * cellWidth + (grid ? lineWidth : 0); }
  int32_t BoardHeight() const { return Cells * cellHeight + (grid ? lineWidth : 0); }
  // What the picture may cover: the board, and the last cell's lines, which
  // a mark may reach even where no grid is drawn.
  int32_t PictureWidth() const { return Cells * cellWidth + lineWidth; }
  int32_t PictureHeight() const { return Cells * cellHeight + lineWidth; }
};

// For sizes from 16 up.
IconLayout LayOutIcon(int32_t size);

// The icon for a mask of any shape (a circle, a rounded square...): the same
// picture, as large as fits in the central circle of 80 % of the width, which
// every mask keeps; the black background goes to the edges. From 48 up.
constexpr int32_t SmallestMaskableIcon = 48;
IconLayout LayOutMaskableIcon(int32_t size);
