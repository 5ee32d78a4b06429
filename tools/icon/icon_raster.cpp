// The icon through platform/canvas: every figure is drawn as the game draws it,
// then again shifted by each offset of a square brush to make it thicker.
#include <functional>
#include <vector>

#include "canvas.h"
#include "icon_picture.h"

namespace {

void WithBrush(int32_t start, int32_t width, const std::function<void(int32_t dx, int32_t dy)>& draw) {
  for (int32_t dy = start; dy < start + width; dy++)
    for (int32_t dx = start; dx < start + width; dx++) draw(dx, dy);
}

// The mark of a cell, drawn on a canvas of the cell's own box so that the
// canvas clips it there, then laid on the icon.
void DrawMark(const IconLayout& layout, const IconCell& cell, IndexedImage& icon) {
  const int32_t width = layout.CellBoxWidth(), height = layout.CellBoxHeight();
  std::vector<uint8_t> box(size_t(width) * size_t(height), ColourBlack);
  const Canvas canvas{box.data(), width, height, -cell.left, -cell.top};
  if (cell.mark == Mark::Cross) {
    WithBrush(layout.CrossBrushStart(), layout.crossWidth, [&](int32_t dx, int32_t dy) {
      RasterLine(canvas, cell.left + dx, cell.top + dy, cell.right + dx, cell.bottom + dy, ColourWhite);
      RasterLine(canvas, cell.right + dx, cell.top + dy, cell.left + dx, cell.bottom + dy, ColourWhite);
    });
  } else {
    // Inwards, so that the ellipse keeps touching the grid as in the game.
    WithBrush(0, layout.lineWidth, [&](int32_t dx, int32_t dy) {
      RasterEllipse(canvas, layout.EllipseCentreX(cell), layout.EllipseCentreY(cell), 0, 360,
                    layout.EllipseRadiusX() - dx, layout.EllipseRadiusY() - dy, ColourWhite);
    });
  }
  // Without the grid the box of the last cell reaches one pixel past the icon.
  for (int32_t y = 0; y < height && cell.top + y < icon.height; y++)
    for (int32_t x = 0; x < width && cell.left + x < icon.width; x++)
      if (box[size_t(y) * size_t(width) + size_t(x)] != ColourBlack)
        icon.pixels[size_t(cell.top + y) * size_t(icon.width) + size_t(cell.left + x)] = ColourWhite;
}

}  // namespace

IndexedImage DrawIcon(const IconLayout& layout) {
  IndexedImage image;
  image.width = image.height = layout.size;
  image.pixels.assign(size_t(layout.size) * size_t(layout.size), ColourBlack);
  const Canvas canvas{image.pixels.data(), layout.size, layout.size, 0, 0};

  for (int row = 0; row < IconLayout::Cells; row++) {
    for (int column = 0; column < IconLayout::Cells; column++) {
      const IconCell cell = layout.CellAt(column, row);
      if (layout.grid) {
        WithBrush(0, layout.lineWidth, [&](int32_t dx, int32_t dy) {
          RasterRectangle(canvas, cell.left + dx, cell.top + dy, cell.right + dx, cell.bottom + dy, ColourWhite);
        });
      }
      DrawMark(layout, cell, image);
    }
  }
  return image;
}
