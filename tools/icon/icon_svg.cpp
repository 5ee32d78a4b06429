// The icon as vector shapes over the same pixel geometry as DrawIcon: pixel
// (x, y) is the unit square from (x, y), so a one-pixel line of the picture
// is a one-unit band here, and each figure covers what the raster's covers.
#include <cstdio>
#include <string>

#include "icon_picture.h"

namespace {

std::string Number(double value) {
  char text[32];
  snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string Rect(double x, double y, double width, double height) {
  return "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(width) + "\" height=\"" +
         Number(height) + "\"/>";
}

// A line drawn with a square brush is the hexagon that the brush sweeps; the
// cross is clipped to its cell's box as the picture's is.
std::string Cross(const IconLayout& layout, const IconCell& cell, const std::string& clipId) {
  const double s = layout.CrossBrushStart(), e = s + layout.crossWidth;
  const double l = cell.left, t = cell.top, r = cell.right, b = cell.bottom;
  const double falling[][2] = {{l + s, t + s}, {l + e, t + s}, {r + e, b + s},
                               {r + e, b + e}, {r + s, b + e}, {l + s, t + e}};
  const double rising[][2] = {{r + s, t + s}, {r + e, t + s}, {r + e, t + e},
                              {l + e, b + e}, {l + s, b + e}, {l + s, b + s}};
  std::string shapes = "    <clipPath id=\"" + clipId + "\">" +
                       Rect(l, t, layout.CellBoxWidth(), layout.CellBoxHeight()) + "</clipPath>\n";
  for (const auto& corners : {falling, rising}) {
    shapes += "    <polygon clip-path=\"url(#" + clipId + ")\" points=\"";
    for (int i = 0; i < 6; i++) shapes += (i > 0 ? " " : "") + Number(corners[i][0]) + "," + Number(corners[i][1]);
    shapes += "\"/>\n";
  }
  return shapes;
}

}  // namespace

std::string IconSvg(const IconLayout& layout) {
  const std::string size = Number(layout.size);
  std::string grid, crosses, ellipses;
  for (int line = 0; layout.grid && line <= IconLayout::Cells; line++) {
    grid += "    " + Rect(layout.boardLeft + line * layout.cellWidth, layout.boardTop, layout.lineWidth,
                          layout.BoardHeight()) + "\n";
    grid += "    " + Rect(layout.boardLeft, layout.boardTop + line * layout.cellHeight, layout.BoardWidth(),
                          layout.lineWidth) + "\n";
  }
  for (int row = 0; row < IconLayout::Cells; row++) {
    for (int column = 0; column < IconLayout::Cells; column++) {
      const IconCell cell = layout.CellAt(column, row);
      if (cell.mark == Mark::Cross) {
        crosses += Cross(layout, cell, "cell" + std::to_string(column) + std::to_string(row));
      } else {
        // The stroke runs along the middle of the ring of outline pixels.
        const double inset = layout.lineWidth / 2.0 - 0.5;
        ellipses += "    <ellipse cx=\"" + Number(layout.EllipseCentreX(cell) + 0.5) + "\" cy=\"" +
                    Number(layout.EllipseCentreY(cell) + 0.5) + "\" rx=\"" +
                    Number(layout.EllipseRadiusX() - inset) + "\" ry=\"" + Number(layout.EllipseRadiusY() - inset) +
                    "\"/>\n";
      }
    }
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size +
         "\" viewBox=\"0 0 " + size + " " + size + "\">\n"
         "  <title>Five in a row</title>\n"
         "  <rect width=\"" + size + "\" height=\"" + size + "\" fill=\"#000000\"/>\n"
         "  <g fill=\"#ffffff\">\n" + grid + crosses + "  </g>\n"
         "  <g fill=\"none\" stroke=\"#ffffff\" stroke-width=\"" + Number(layout.lineWidth) + "\">\n" + ellipses +
         "  </g>\n"
         "</svg>\n";
}
