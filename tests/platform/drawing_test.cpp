// The BGI drawing calls: the current position, and that each call draws what
// the rasteriser draws, in white, inside one take and give-back of the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "canvas.h"
#include "graph.h"
#include "memory_screen.h"

namespace {

class Drawing : public ::testing::Test {
 protected:
  Drawing() : expected_(ScreenWidth * ScreenHeight, ColourBlack) { ResetMemoryScreen(); }

  // The screen the test predicts, drawn with the rasteriser directly.
  Canvas Expected() { return Canvas{expected_.data(), ScreenWidth, ScreenHeight, 0, 0}; }

  ::testing::AssertionResult ScreenIsExpected() {
    const uint8_t* actual = MemoryScreen().pixels;
    for (int i = 0; i < ScreenWidth * ScreenHeight; i++)
      if (actual[i] != expected_[i])
        return ::testing::AssertionFailure() << "pixel (" << i % ScreenWidth << "," << i / ScreenWidth
                                             << ") is " << int{actual[i]} << ", expected " << int{expected_[i]};
    return ::testing::AssertionSuccess();
  }

  std::vector<uint8_t> expected_;
};

TEST_F(Drawing, LineRelStartsAtTheOriginThenFollowsTheCurrentPosition) {
  LineRel(30, 10);
  LineRel(0, 40);
  MoveTo(200, 100);
  LineRel(-50, 70);
  LineRel(120, -3);
  RasterLine(Expected(), 0, 0, 30, 10, ColourWhite);
  RasterLine(Expected(), 30, 10, 30, 50, ColourWhite);
  RasterLine(Expected(), 200, 100, 150, 170, ColourWhite);
  RasterLine(Expected(), 150, 170, 270, 167, ColourWhite);
  EXPECT_TRUE(ScreenIsExpected());
}

TEST_F(Drawing, RectangleAndEllipseNeitherUseNorMoveTheCurrentPosition) {
  MoveTo(100, 100);
  Rectangle(300, 200, 250, 150);
  Ellipse(400, 300, 0, 360, 30, 20);
  Ellipse(500, 100, 90, 180, 40, 40);
  LineRel(10, 5);
  RasterRectangle(Expected(), 300, 200, 250, 150, ColourWhite);
  RasterEllipse(Expected(), 400, 300, 0, 360, 30, 20, ColourWhite);
  RasterEllipse(Expected(), 500, 100, 90, 180, 40, 40, ColourWhite);
  RasterLine(Expected(), 100, 100, 110, 105, ColourWhite);
  EXPECT_TRUE(ScreenIsExpected());
}

TEST_F(Drawing, CurrentPositionDoesNotWrapAt16Bits) {
  // From x = 32760 a step right ends beyond 32767; wrapped, it would come back
  // from the far left and cross the whole screen on row 10.
  MoveTo(32760, 10);
  LineRel(100, 0);
  // From there a step left lands back on the screen.
  MoveTo(600, 20);
  LineRel(32767, 0);
  LineRel(-32767, 10);
  RasterLine(Expected(), 600, 20, 33367, 20, ColourWhite);
  RasterLine(Expected(), 33367, 20, 600, 30, ColourWhite);
  EXPECT_TRUE(ScreenIsExpected());
}

TEST_F(Drawing, EndlessRelativeMovesStaySafe) {
  // Far beyond 32 bits without a limit; all above the screen, so nothing shows.
  MoveTo(0, -100);
  for (int n = 0; n < 100000; n++) LineRel(32767, -32768);
  for (int n = 0; n < 200000; n++) LineRel(-32768, -1);
  EXPECT_TRUE(ScreenIsExpected());
  MoveTo(10, 10);
  LineRel(5, 5);
  RasterLine(Expected(), 10, 10, 15, 15, ColourWhite);
  EXPECT_TRUE(ScreenIsExpected());
}

TEST_F(Drawing, EveryCallTakesAndGivesBackTheScreenOnce) {
  MoveTo(1, 1);
  LineRel(3, 3);
  Rectangle(1, 1, 5, 5);
  Ellipse(20, 20, 0, 360, 5, 5);
  EXPECT_EQ(MemoryScreenAcquires(), 4);
  EXPECT_EQ(MemoryScreenReleases(), 4);
  EXPECT_EQ(MemoryScreenMisuses(), 0);
}

}  // namespace
