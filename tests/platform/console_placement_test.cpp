// Where the window opens beside its console: on each side that has room, in
// line with the console, and where none has, over as little of the console
// as it can with the start of its lines left in view.
#include "console_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// A 640 x 480 drawing area in openbox's frame (1 pixel at the sides, 20
// above, 5 below), and xterm's 80 x 24 window in the same frame.
constexpr int32_t Width = 642, Height = 505;
constexpr int32_t TerminalWidth = 486, TerminalHeight = 341;

ScreenArea Terminal(int32_t left, int32_t top) { return {left, top, left + TerminalWidth, top + TerminalHeight}; }
ScreenArea Screen(int32_t width, int32_t height) { return {0, 0, width, height}; }

int64_t Covered(const ScreenArea& console, ScreenPoint at, int32_t width, int32_t height) {
  const int64_t w = std::min<int64_t>(at.x + width, console.right) - std::max(at.x, console.left);
  const int64_t h = std::min<int64_t>(at.y + height, console.bottom) - std::max(at.y, console.top);
  return w > 0 && h > 0 ? w * h : 0;
}

bool Within(const ScreenArea& work, ScreenPoint at, int32_t width, int32_t height) {
  return at.x >= work.left && at.x + width <= work.right && at.y >= work.top && at.y + height <= work.bottom;
}

struct PlacementCase {
  const char* name;
  ScreenArea console, work;
  ScreenPoint expected;
};

const PlacementCase Cases[] = {
    // openbox centres a new terminal: a 1920 x 1080 screen has room right of it
    {"RightOfTheTerminalInLineWithItsTop", Terminal(717, 369), Screen(1920, 1080), {1203, 369}},
    {"LeftWhereTheRightHasNoRoom", Terminal(1300, 100), Screen(1920, 1080), {658, 100}},
    {"BelowWhereNeitherSideHas", Terminal(500, 40), {0, 0, 1200, 1000}, {500, 381}},
    {"AboveWhereOnlyThatHasRoom", Terminal(500, 600), {0, 0, 1200, 1000}, {500, 95}},
    // beside, but held inside the work area on the other axis
    {"InLineAsFarAsTheWorkAreaAllows", Terminal(100, 900), Screen(1920, 1080), {586, 575}},
    {"BelowInLineWithTheLeftEdgeAsFarAsAllowed", Terminal(600, 40), {0, 0, 1200, 1000}, {558, 381}},
    // a panel along the top (the work area starts below it) and a second
    // monitor left of the first
    {"WithinAWorkAreaBelowAPanel", Terminal(717, 10), {0, 30, 1920, 1080}, {1203, 30}},
    {"OnAMonitorLeftOfTheFirst", Terminal(-1800, 200), {-1920, 0, 0, 1080}, {-1314, 200}},
    // no room anywhere: the least of the terminal, its left edge in view
    {"CentredOn1366x768AtTheBottomRight", Terminal(440, 213), Screen(1366, 768), {724, 263}},
    {"TopLeftOn1024x768ItsBottomRightCornerOnly", Terminal(0, 0), Screen(1024, 768), {382, 263}},
    // a terminal at the screen's right end: its first lines stay in view
    {"AtTheRightEndItsTopEdgeInView", {600, 0, 1024, 768}, Screen(1024, 768), {0, 263}},
    // a maximised terminal is covered whatever: the bottom right keeps its
    // first lines and the start of every line in view
    {"OverAMaximisedTerminalAtTheBottomRight", Screen(1920, 1080), Screen(1920, 1080), {1278, 575}},
    // a screen that does not hold the window: its top-left corner shows
    {"LargerThanTheWorkArea", Terminal(0, 0), Screen(600, 400), {0, 0}},
};

class PlaceBesideConsoleTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceBesideConsoleTest, PlacesTheWindow) {
  const PlacementCase& c = GetParam();
  const ScreenPoint at = PlaceBesideConsole(c.console, c.work, Width, Height);
  EXPECT_EQ(at.x, c.expected.x);
  EXPECT_EQ(at.y, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceBesideConsoleTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<PlacementCase>& c) { return std::string(c.param.name); });

// Across terminals at every place of a screen that cannot hold both side by
// side, and of one that can: the window stays within the work area, covers
// nothing where any place would cover nothing, and never covers more than the
// best place with the terminal's left edge in view.
TEST(PlaceBesideConsole, NeverLeavesTheWorkAreaAndCoversNoMoreThanItMust) {
  for (const ScreenArea work : {Screen(1366, 768), Screen(1920, 1080)}) {
    for (int32_t left = work.left; left + TerminalWidth <= work.right; left += 37) {
      for (int32_t top = work.top; top + TerminalHeight <= work.bottom; top += 29) {
        const ScreenArea terminal = Terminal(left, top);
        const ScreenPoint at = PlaceBesideConsole(terminal, work, Width, Height);
        ASSERT_TRUE(Within(work, at, Width, Height)) << "terminal at " << left << "," << top;
        // The least covered of every place with the terminal's left edge in
        // view, and of every place at all.
        int64_t leastInView = -1, least = -1;
        for (int32_t x = work.left; x + Width <= work.right; ++x) {
          for (const int32_t y : {work.top, top - Height, top + TerminalHeight, work.bottom - Height}) {
            if (y < work.top || y + Height > work.bottom) continue;
            const int64_t covered = Covered(terminal, {x, y}, Width, Height);
            if (least < 0 || covered < least) least = covered;
            if (x > left && (leastInView < 0 || covered < leastInView)) leastInView = covered;
          }
        }
        const int64_t covered = Covered(terminal, at, Width, Height);
        if (least == 0) {
          EXPECT_EQ(covered, 0) << "terminal at " << left << "," << top;
        } else if (leastInView >= 0) {
          EXPECT_GT(at.x, left) << "terminal at " << left << "," << top;
          EXPECT_EQ(covered, leastInView) << "terminal at " << left << "," << top;
        }
      }
    }
  }
}

}  // namespace
