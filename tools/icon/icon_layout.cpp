#include "icon_layout.h"

#include <algorithm>
#include <cmath>

IconCell IconLayout::CellAt(int column, int row) const {
  const int32_t left = boardLeft + column * cellWidth, top = boardTop + row * cellHeight;
  // Crosses on one diagonal, ellipses on the other: both kinds of mark, twice.
  const Mark mark = column == row ? Mark::Cross : Mark::Ellipse;
  return IconCell{left, top, left + cellWidth, top + cellHeight, mark};
}

IconLayout LayOutIcon(int32_t size) {
  IconLayout layout{};
  layout.size = size;
  layout.grid = size >= 48;
  // At 64 pixels the icon is drawn as the game draws its board: one-pixel
  // grid and ellipses, two-pixel crosses; larger icons thicken them alike.
  layout.lineWidth = std::max(1, size / 64);
  layout.crossWidth = std::max(1, size / 32);
  // With the grid the board takes up seven eighths of the width; without it
  // the marks take it all.
  layout.cellWidth = layout.grid ? 2 * (size * 7 / 32) : 2 * (size / 4);
  layout.cellHeight = 2 * int32_t(std::lround(layout.cellWidth * 3 / 8.0));
  layout.boardLeft = (size - layout.BoardWidth()) / 2;
  layout.boardTop = (size - layout.BoardHeight()) / 2;
  return layout;
}

IconLayout LayOutMaskableIcon(int32_t size) {
  const double centre = size / 2.0, safeRadius = 0.4 * size;
  // The picture of ever smaller icons, centred, until it fits.
  IconLayout layout{};
  for (int32_t inner = size; inner >= 16; inner--) {
    layout = LayOutIcon(inner);
    layout.size = size;
    layout.boardLeft = (size - layout.PictureWidth()) / 2;
    layout.boardTop = (size - layout.PictureHeight()) / 2;
    // The picture's corner farthest from the centre.
    const double x = std::max(centre - layout.boardLeft, layout.boardLeft + layout.PictureWidth() - centre);
    const double y = std::max(centre - layout.boardTop, layout.boardTop + layout.PictureHeight() - centre);
    if (x * x + y * y <= safeRadius * safeRadius) break;
  }
  return layout;
}
