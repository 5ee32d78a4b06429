// The factor a scaled desktop opens the window at: the scale rounded to the
// nearest whole number, a half up, and no more than the work area holds.
#include "desktop_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct DpiCase {
  double dpi;
  int32_t factor;
};

TEST(DesktopScaleTest, TheScaleGoesToTheNearestWholeFactorAHalfUp) {
  const DpiCase cases[] = {
      {96, 1},   {120, 1},     {143.9, 1},    {144, 2},  {168, 2},
      {191, 2},  {192, 2},     {239.9, 2},    {240, 3},  {288, 3},
      {384, 4},  {72, 1},      {47, 1},       {0, 1},    {-192, 1},
      {96 * 64, 64}, {1e12, 64}, {std::numeric_limits<double>::infinity(), 64}, {std::nan(""), 1},
  };
  for (const DpiCase& c : cases) EXPECT_EQ(FactorForDpi(c.dpi), c.factor) << c.dpi << " dpi";
}

struct AreaCase {
  int32_t wanted, width, height, factor;
};

TEST(DesktopScaleTest, TheFactorIsAsLargeAsTheAreaHoldsAndNeverBelowOne) {
  const AreaCase cases[] = {
      {2, 1280, 960, 2}, {2, 1279, 960, 1}, {2, 1280, 959, 1}, {2, 3840, 2160, 2},
      {3, 3840, 2160, 3}, {5, 3840, 2160, 4}, {3, 1920, 1080, 2}, {1, 3840, 2160, 1},
      {2, 600, 400, 1},   {2, 0, 0, 1},       {2, -5, 960, 1},    {64, 40960, 30720, 64},
  };
  for (const AreaCase& c : cases) {
    EXPECT_EQ(FactorThatFits(c.wanted, c.width, c.height), c.factor)
        << c.wanted << "x wanted in " << c.width << " x " << c.height;
  }
}

}  // namespace
