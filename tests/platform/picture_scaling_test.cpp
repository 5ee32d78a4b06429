// The picture in a window larger than itself: the whole factor chosen for the
// window's size, and the picture enlarged by it, pixel for pixel.
#include "picture_scaling.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "canvas.h"

namespace {

struct WindowCase {
  int32_t width, height;
  PictureScaling expected;
};

// The largest factor that both sides hold whole, and the picture centred.
const WindowCase WindowCases[] = {
    {640, 480, {1, 0, 0}},       {639, 479, {1, 0, 0}},         {100, 50, {1, 0, 0}},
    {0, 0, {1, 0, 0}},           {1279, 960, {1, 319, 240}},    {1280, 959, {1, 320, 239}},
    {1280, 960, {2, 0, 0}},      {1281, 961, {2, 0, 0}},        {1282, 963, {2, 1, 1}},
    {1920, 1000, {2, 320, 20}},  {1000, 1440, {1, 180, 480}},   {1919, 1440, {2, 319, 240}},
    {3199, 2400, {4, 319, 240}}, {3200, 2400, {5, 0, 0}},       {3840, 2880, {6, 0, 0}},
    {6400, 4799, {9, 320, 239}}, {65535, 65535, {102, 127, 8287}},
};

TEST(ScalingForWindow, TakesTheLargestWholeFactorThatFitsAndCentres) {
  for (const WindowCase& c : WindowCases) {
    const PictureScaling scaling = ScalingForWindow(c.width, c.height);
    EXPECT_EQ(scaling.factor, c.expected.factor) << c.width << " x " << c.height;
    EXPECT_EQ(scaling.left, c.expected.left) << c.width << " x " << c.height;
    EXPECT_EQ(scaling.top, c.expected.top) << c.width << " x " << c.height;
  }
}

// Distinct values for the 16 indices, and one that none of them gives.
const uint32_t Colours[16] = {0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
                              0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff};
constexpr uint32_t Untouched = 0x12345678;

// Where the enlarged picture first differs from what it should be: each window
// pixel of the picture's place the colour of the picture pixel it belongs to,
// found by division, and every other pixel as it was; empty when nowhere.
std::string EnlargedDifference(const std::vector<uint8_t>& picture, const std::vector<uint32_t>& window,
                               int32_t width, int32_t height, const PictureScaling& s, const PictureArea& area) {
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const int32_t px = (x - s.left) / s.factor, py = (y - s.top) / s.factor;
      const bool inArea = x >= s.left && y >= s.top && px >= area.left && px < area.right && py >= area.top &&
                          py < area.bottom;
      const uint32_t expected = inArea ? Colours[picture[size_t(py) * ScreenWidth + size_t(px)] & 15] : Untouched;
      if (window[size_t(y) * size_t(width) + size_t(x)] != expected)
        return "window pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  return "";
}

// Every factor, those of 5 and more too, which share one general copy, into
// windows a little wider and taller than the picture enlarged, with a picture
// whose neighbouring pixels differ and whose indices carry high bits too.
TEST(EnlargePicture, GivesEachPicturePixelItsSquareAndLeavesTheRestAlone) {
  std::vector<uint8_t> picture(size_t(ScreenWidth) * ScreenHeight);
  std::mt19937 random(5);
  for (uint8_t& index : picture) index = uint8_t(random());
  const PictureArea areas[] = {WholePicture, {600, 400, 640, 480}, {3, 5, 70, 6}};
  for (int32_t factor = 1; factor <= 6; ++factor) {
    const int32_t width = ScreenWidth * factor + 3, height = ScreenHeight * factor + 1;
    const PictureScaling scaling = ScalingForWindow(width, height);
    ASSERT_EQ(scaling.factor, factor);
    for (const PictureArea& area : areas) {
      SCOPED_TRACE("factor " + std::to_string(factor) + ", area (" + std::to_string(area.left) + ", " +
                   std::to_string(area.top) + ")-(" + std::to_string(area.right) + ", " +
                   std::to_string(area.bottom) + ")");
      std::vector<uint32_t> window(size_t(width) * size_t(height), Untouched);
      EnlargePicture(picture.data(), window.data(), size_t(width), scaling, Colours, area);
      EXPECT_EQ(EnlargedDifference(picture, window, width, height, scaling, area), "");
    }
  }
}

}  // namespace
