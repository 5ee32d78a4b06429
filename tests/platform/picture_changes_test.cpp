// Presenting only what changed: the area that CopyChanges reports, enlarged
// into a window that keeps what it showed, must leave the window exactly as a
// whole present of the same frame would, at every factor.
#include "picture_changes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "canvas.h"
#include "picture_scaling.h"

namespace {

// Distinct values for the 16 indices, as a window's pixel format would give.
const uint32_t Colours[16] = {0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
                              0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff};

// A window's drawing area: 32-bit pixels, black where no picture is drawn.
struct Window {
  int32_t width, height;
  PictureScaling scaling;
  std::vector<uint32_t> pixels;
  Window(int32_t w, int32_t h) : width(w), height(h), scaling(ScalingForWindow(w, h)), pixels(size_t(w) * h) {}
  void Draw(const uint8_t* picture, const PictureArea& area) {
    EnlargePicture(picture, pixels.data(), size_t(width), scaling, Colours, area);
  }
};

std::string Name(const PictureArea& a) {
  return "(" + std::to_string(a.left) + "," + std::to_string(a.top) + ")-(" + std::to_string(a.right) + "," +
         std::to_string(a.bottom) + ")";
}

std::string Name(const PictureChanges& changes) {
  std::string text;
  for (int i = 0; i < changes.count; ++i) text += " " + Name(changes.areas[i]);
  return text.empty() ? " none" : text;
}

// Whether the areas hold every pixel in which the two pictures differ, and
// are the smallest that do: bands of rows, top to bottom, apart from each
// other, with each of an area's four edges holding a change.
::testing::AssertionResult SmallestAreasOfChange(const std::vector<uint8_t>& before,
                                                 const std::vector<uint8_t>& after, const PictureChanges& changes) {
  for (int i = 0; i < changes.count; ++i) {
    const PictureArea& area = changes.areas[i];
    if (area.Empty()) return ::testing::AssertionFailure() << "empty area in" << Name(changes);
    if (i > 0 && area.top <= changes.areas[i - 1].bottom)  // an unchanged row must part them
      return ::testing::AssertionFailure() << "bands touch or are out of order:" << Name(changes);
    bool left = false, right = false, top = false, bottom = false;
    for (int32_t y = area.top; y < area.bottom; ++y) {
      for (int32_t x = area.left; x < area.right; ++x) {
        const size_t k = size_t(y) * ScreenWidth + size_t(x);
        if (before[k] == after[k]) continue;
        left |= x == area.left;
        right |= x == area.right - 1;
        top |= y == area.top;
        bottom |= y == area.bottom - 1;
      }
    }
    if (!(left && right && top && bottom)) return ::testing::AssertionFailure() << Name(area) << " is too large";
  }
  for (int32_t y = 0; y < ScreenHeight; ++y) {
    for (int32_t x = 0; x < ScreenWidth; ++x) {
      const size_t k = size_t(y) * ScreenWidth + size_t(x);
      if (before[k] == after[k]) continue;
      bool held = false;
      for (int i = 0; i < changes.count; ++i) {
        const PictureArea& a = changes.areas[i];
        held |= x >= a.left && x < a.right && y >= a.top && y < a.bottom;
      }
      if (!held) return ::testing::AssertionFailure() << "(" << x << "," << y << ") changed outside" << Name(changes);
    }
  }
  return ::testing::AssertionSuccess();
}

struct WindowCase {
  const char* name;
  int32_t width, height;
};

class PresentedChanges : public ::testing::TestWithParam<WindowCase> {};

TEST_P(PresentedChanges, ManySmallChangesLeaveTheWindowAsAWholePresentWould) {
  std::vector<uint8_t> frame(size_t(ScreenWidth) * ScreenHeight, ColourBlack);
  std::vector<uint8_t> shown(frame.size(), ColourBlack);
  const Canvas canvas{frame.data(), ScreenWidth, ScreenHeight, 0, 0};
  Window window(GetParam().width, GetParam().height);
  window.Draw(shown.data(), ShownPart(window.scaling, window.width, window.height));

  std::mt19937 random(77);
  std::uniform_int_distribution<int32_t> x(-40, ScreenWidth + 40), y(-40, ScreenHeight + 40), size(0, 30),
      colour(0, 15), figures(0, 4);
  for (int present = 0; present < 120; ++present) {
    SCOPED_TRACE("present " + std::to_string(present));
    // A few small figures in any colour, some of them off the picture's edges;
    // now and then none, or the same pixels again.
    const std::vector<uint8_t> before = shown;
    for (int n = figures(random); n > 0; --n) {
      const int32_t x0 = x(random), y0 = y(random);
      const uint8_t ink = uint8_t(colour(random));
      switch (n % 3) {
        case 0: RasterLine(canvas, x0, y0, x0 + size(random) - 15, y0 + size(random) - 15, ink); break;
        case 1: RasterRectangle(canvas, x0, y0, x0 + size(random), y0 + size(random), ink); break;
        default: RasterEllipse(canvas, x0, y0, 0, 360, size(random) / 2, size(random) / 3, ink); break;
      }
    }
    const PictureChanges changes = CopyChanges(frame.data(), shown.data());
    ASSERT_EQ(shown, frame) << "the shown copy is not brought up to date";
    ASSERT_TRUE(SmallestAreasOfChange(before, frame, changes));
    for (int i = 0; i < changes.count; ++i) {
      window.Draw(shown.data(), Within(changes.areas[i], ShownPart(window.scaling, window.width, window.height)));
    }

    Window whole(window.width, window.height);
    whole.Draw(frame.data(), ShownPart(whole.scaling, whole.width, whole.height));
    ASSERT_TRUE(window.pixels == whole.pixels) << "the window differs from a whole present of the frame";
  }
}

const WindowCase Windows[] = {
    {"OwnSize", 640, 480},          {"Double", 1280, 960},         {"Triple", 1920, 1440},
    {"Quadruple", 2560, 1920},      {"DoubleCentred", 1500, 1000}, {"SingleCentred", 1000, 700},
    {"SmallerThanThePicture", 600, 400},
};

INSTANTIATE_TEST_SUITE_P(Windows, PresentedChanges, ::testing::ValuesIn(Windows),
                         [](const ::testing::TestParamInfo<WindowCase>& w) { return std::string(w.param.name); });

TEST(CopyChanges, NoChangeGivesNoAreaAndChangedPixelsTheirOwnBands) {
  std::vector<uint8_t> frame(size_t(ScreenWidth) * ScreenHeight, ColourBlack), shown = frame;
  EXPECT_EQ(CopyChanges(frame.data(), shown.data()).count, 0);
  const auto set = [&](int32_t x, int32_t y) { frame[size_t(y) * ScreenWidth + size_t(x)] = ColourWhite; };
  const struct {
    int32_t x, y;
  } corners[] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}};
  for (const auto& at : corners) {
    set(at.x, at.y);
    const PictureChanges changes = CopyChanges(frame.data(), shown.data());
    ASSERT_EQ(changes.count, 1) << at.x << "," << at.y;
    EXPECT_EQ(changes.areas[0], (PictureArea{at.x, at.y, at.x + 1, at.y + 1})) << at.x << "," << at.y;
    EXPECT_EQ(CopyChanges(frame.data(), shown.data()).count, 0) << "taken twice";
  }
  // Two cells of a move, rows apart: two areas, not the one between them.
  set(100, 10), set(120, 30), set(500, 300), set(510, 301);
  PictureChanges changes = CopyChanges(frame.data(), shown.data());
  ASSERT_EQ(changes.count, 3);  // rows 10, 30 and 300-301
  EXPECT_EQ(changes.areas[2], (PictureArea{500, 300, 511, 302}));
  // More bands than areas: the last area takes in the rest.
  for (int32_t y = 0; y < 40; y += 2) set(5 + y, y);
  changes = CopyChanges(frame.data(), shown.data());
  ASSERT_EQ(changes.count, PictureChanges::MaxAreas);
  EXPECT_EQ(changes.areas[PictureChanges::MaxAreas - 1], (PictureArea{19, 14, 44, 39}));
}

}  // namespace
