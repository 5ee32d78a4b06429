// The icon's picture at every size the tool makes: white marks on black, the
// crosses and ellipses where the layout puts them, all inside the board.
#include "icon_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "canvas.h"
#include "icon_layout.h"

namespace {

uint8_t At(const IndexedImage& image, int32_t x, int32_t y) {
  return image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
}

class IconAtSize : public testing::TestWithParam<int32_t> {};

TEST_P(IconAtSize, TheLayoutFitsTheIcon) {
  const IconLayout layout = LayOutIcon(GetParam());
  EXPECT_EQ(layout.size, GetParam());
  EXPECT_EQ(layout.cellWidth % 2, 0);
  EXPECT_EQ(layout.cellHeight % 2, 0);
  EXPECT_GT(layout.cellWidth, layout.cellHeight);  // wider than high, as the game's cells
  EXPECT_GE(layout.boardLeft, 0);
  EXPECT_GE(layout.boardTop, 0);
  EXPECT_LE(layout.boardLeft + layout.BoardWidth(), layout.size);
  EXPECT_LE(layout.boardTop + layout.BoardHeight(), layout.size);
  EXPECT_GE(layout.EllipseRadiusY(), 1);
  // The board is centred: its margins differ by a pixel at most.
  EXPECT_LE(std::abs(layout.size - layout.BoardWidth() - 2 * layout.boardLeft), 1);
  EXPECT_LE(std::abs(layout.size - layout.BoardHeight() - 2 * layout.boardTop), 1);
}

void ExpectTwoCrossesAndTwoEllipsesWhiteOnBlack(const IconLayout& layout) {
  const IndexedImage image = DrawIcon(layout);
  ASSERT_EQ(image.width, layout.size);
  ASSERT_EQ(image.height, layout.size);
  ASSERT_EQ(image.pixels.size(), size_t(layout.size) * size_t(layout.size));

  int crosses = 0, ellipses = 0;
  for (int row = 0; row < IconLayout::Cells; row++) {
    for (int column = 0; column < IconLayout::Cells; column++) {
      const IconCell cell = layout.CellAt(column, row);
      SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
      const int32_t centreX = cell.left + layout.cellWidth / 2, centreY = cell.top + layout.cellHeight / 2;
      if (cell.mark == Mark::Cross) {
        crosses++;
        // The diagonals meet at the centre and reach the corners.
        EXPECT_EQ(At(image, centreX, centreY), ColourWhite);
        EXPECT_EQ(At(image, cell.left, cell.top), ColourWhite);
        EXPECT_EQ(At(image, cell.left, cell.bottom), ColourWhite);
      } else {
        ellipses++;
        // An outline: white at its four extremes, black inside.
        const int32_t rx = layout.EllipseRadiusX(), ry = layout.EllipseRadiusY();
        EXPECT_EQ(At(image, centreX, centreY), ColourBlack);
        EXPECT_EQ(At(image, centreX - rx, centreY), ColourWhite);
        EXPECT_EQ(At(image, centreX + rx, centreY), ColourWhite);
        EXPECT_EQ(At(image, centreX, centreY - ry), ColourWhite);
        EXPECT_EQ(At(image, centreX, centreY + ry), ColourWhite);
        EXPECT_EQ(At(image, centreX - rx + layout.lineWidth, centreY), ColourBlack);
      }
    }
  }
  EXPECT_EQ(crosses, 2);
  EXPECT_EQ(ellipses, 2);
  // Crosses on one diagonal, so each row and each column has one of each.
  EXPECT_NE(layout.CellAt(0, 0).mark, layout.CellAt(1, 0).mark);
  EXPECT_NE(layout.CellAt(0, 0).mark, layout.CellAt(0, 1).mark);
}

void ExpectDrawnOnlyOnTheBoardAndOnlyInWhite(const IconLayout& layout) {
  const IndexedImage image = DrawIcon(layout);
  const int32_t right = layout.boardLeft + layout.PictureWidth();
  const int32_t bottom = layout.boardTop + layout.PictureHeight();
  for (int32_t y = 0; y < image.height; y++) {
    for (int32_t x = 0; x < image.width; x++) {
      const uint8_t colour = At(image, x, y);
      ASSERT_TRUE(colour == ColourBlack || colour == ColourWhite) << x << "," << y;
      const bool onBoard = x >= layout.boardLeft && x < right && y >= layout.boardTop && y < bottom;
      if (!onBoard) {
        ASSERT_EQ(colour, ColourBlack) << x << "," << y;
      }
    }
  }
}

TEST_P(IconAtSize, ShowsTwoCrossesAndTwoEllipsesWhiteOnBlack) {
  ExpectTwoCrossesAndTwoEllipsesWhiteOnBlack(LayOutIcon(GetParam()));
}

TEST_P(IconAtSize, DrawsOnlyInsideTheBoardAndOnlyInWhite) {
  ExpectDrawnOnlyOnTheBoardAndOnlyInWhite(LayOutIcon(GetParam()));
}

TEST_P(IconAtSize, HasItsGridWhereTheLayoutSaysSo) {
  const IconLayout layout = LayOutIcon(GetParam());
  const IndexedImage image = DrawIcon(layout);
  // The middle of the line between the first row's two cells: the cross
  // there meets in its own cell's centre, and the ellipse stops short of it.
  const IconCell first = layout.CellAt(0, 0);
  EXPECT_EQ(At(image, first.right, first.top + layout.cellHeight / 2), layout.grid ? ColourWhite : ColourBlack);
  if (!layout.grid) return;
  for (int32_t x = layout.boardLeft; x < layout.boardLeft + layout.BoardWidth(); x++) {
    ASSERT_EQ(At(image, x, layout.boardTop), ColourWhite) << x;
    ASSERT_EQ(At(image, x, layout.boardTop + layout.BoardHeight() - 1), ColourWhite) << x;
  }
  for (int32_t y = layout.boardTop; y < layout.boardTop + layout.BoardHeight(); y++) {
    ASSERT_EQ(At(image, layout.boardLeft, y), ColourWhite) << y;
    ASSERT_EQ(At(image, layout.boardLeft + layout.BoardWidth() - 1, y), ColourWhite) << y;
  }
}

// The installed sizes, and those on either side of them and of where the
// layout changes (the grid from 48, thicker lines from 64 and 128).
INSTANTIATE_TEST_SUITE_P(Icon, IconAtSize,
                         testing::Values(16, 17, 23, 24, 25, 31, 32, 33, 47, 48, 49, 63, 64, 65, 95, 127, 128, 129,
                                         191, 255, 256, 257, 511, 512),
                         [](const testing::TestParamInfo<int32_t>& size) { return std::to_string(size.param); });

// The maskable icon: the same picture, smaller, so that a mask of any shape
// shows all of it: inside the central circle of 80 % of the width.
class MaskableIconAtSize : public testing::TestWithParam<int32_t> {};

TEST_P(MaskableIconAtSize, ShowsTheMarksOnBlackToTheEdges) {
  const IconLayout layout = LayOutMaskableIcon(GetParam());
  ASSERT_EQ(layout.size, GetParam());
  ExpectTwoCrossesAndTwoEllipsesWhiteOnBlack(layout);
  ExpectDrawnOnlyOnTheBoardAndOnlyInWhite(layout);
}

TEST_P(MaskableIconAtSize, FillsTheSafeCircleWithoutLeavingIt) {
  const int32_t size = GetParam();
  const IndexedImage image = DrawIcon(LayOutMaskableIcon(size));
  const double centre = size / 2.0, safeRadius = 0.4 * size;
  // The farthest corner of a white pixel from the centre.
  double farthest = 0;
  for (int32_t y = 0; y < size; y++) {
    for (int32_t x = 0; x < size; x++) {
      if (At(image, x, y) != ColourWhite) continue;
      const double dx = std::max(std::abs(x - centre), std::abs(x + 1 - centre));
      const double dy = std::max(std::abs(y - centre), std::abs(y + 1 - centre));
      farthest = std::max(farthest, std::hypot(dx, dy));
    }
  }
  EXPECT_LE(farthest, safeRadius);
  EXPECT_GE(farthest, 0.9 * safeRadius);
}

// The sizes of a web app's icons, the smallest, and those about where the
// picture inside gets its grid (67), thicker crosses (91 to 93) and lines (180).
INSTANTIATE_TEST_SUITE_P(Icon, MaskableIconAtSize,
                         testing::Values(48, 49, 66, 67, 68, 90, 91, 92, 93, 179, 180, 181, 191, 192, 255, 256, 511,
                                         512),
                         [](const testing::TestParamInfo<int32_t>& size) { return std::to_string(size.param); });

TEST(IconSizes, SmallIconsLeaveOutTheGridAndLargeOnesThickenTheirLines) {
  EXPECT_FALSE(LayOutIcon(16).grid);
  EXPECT_FALSE(LayOutIcon(32).grid);
  EXPECT_TRUE(LayOutIcon(48).grid);
  // At 64 pixels the lines are as thick as the game's: one pixel, two for a cross.
  EXPECT_EQ(LayOutIcon(64).lineWidth, 1);
  EXPECT_EQ(LayOutIcon(64).crossWidth, 2);
  EXPECT_EQ(LayOutIcon(256).lineWidth, 4 * LayOutIcon(64).lineWidth);
  EXPECT_EQ(LayOutIcon(256).crossWidth, 4 * LayOutIcon(64).crossWidth);
}

}  // namespace
