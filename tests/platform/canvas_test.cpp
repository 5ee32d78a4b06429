// The rasteriser: lines, rectangles and ellipses, clipped to the canvas.
#include "canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Pixel = std::pair<int64_t, int64_t>;  // x, y in drawing coordinates
using PixelSet = std::set<Pixel>;

constexpr uint8_t Ink = 9;

// A canvas with guard bytes before and after its pixels, to catch stray writes.
class Scratch {
 public:
  Scratch(int32_t width, int32_t height, int32_t originX = 0, int32_t originY = 0)
      : bytes_(static_cast<size_t>(width) * height + 2 * Guard, GuardByte) {
    memset(bytes_.data() + Guard, ColourBlack, bytes_.size() - 2 * Guard);
    canvas_ = Canvas{bytes_.data() + Guard, width, height, originX, originY};
  }

  const Canvas& canvas() const { return canvas_; }

  bool Inside(const Pixel& p) const {
    const int64_t x = p.first + canvas_.originX;
    const int64_t y = p.second + canvas_.originY;
    return x >= 0 && x < canvas_.width && y >= 0 && y < canvas_.height;
  }

  uint8_t At(int64_t x, int64_t y) const {
    return canvas_.pixels[(y + canvas_.originY) * canvas_.width + x + canvas_.originX];
  }

  // Every pixel that is not black, in drawing coordinates.
  PixelSet Lit() const {
    PixelSet lit;
    for (int64_t y = 0; y < canvas_.height; y++)
      for (int64_t x = 0; x < canvas_.width; x++)
        if (canvas_.pixels[y * canvas_.width + x] != ColourBlack)
          lit.insert({x - canvas_.originX, y - canvas_.originY});
    return lit;
  }

  ::testing::AssertionResult GuardsIntact() const {
    for (size_t i = 0; i < Guard; i++) {
      if (bytes_[i] != GuardByte) return ::testing::AssertionFailure() << "written before the canvas";
      if (bytes_[bytes_.size() - 1 - i] != GuardByte)
        return ::testing::AssertionFailure() << "written after the canvas";
    }
    return ::testing::AssertionSuccess();
  }

 private:
  static constexpr size_t Guard = 4096;
  static constexpr uint8_t GuardByte = 0xA5;
  std::vector<uint8_t> bytes_;
  Canvas canvas_;
};

std::string Describe(const PixelSet& pixels) {
  std::string text;
  int shown = 0;
  for (const Pixel& p : pixels) {
    if (shown++ == 8) return text + " ...";
    text += " (" + std::to_string(p.first) + "," + std::to_string(p.second) + ")";
  }
  return text.empty() ? " none" : text;
}

// Pixel sets equal, naming what is missing and what is extra when not.
::testing::AssertionResult SamePixels(const PixelSet& actual, const PixelSet& expected) {
  PixelSet missing, extra;
  std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(),
                      std::inserter(missing, missing.end()));
  std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(),
                      std::inserter(extra, extra.end()));
  if (missing.empty() && extra.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "missing" << Describe(missing) << "; extra" << Describe(extra);
}

// The small canvas shows exactly what the whole one, which holds all of it,
// shows at the same drawing coordinates.
::testing::AssertionResult ShowsTheSameAs(const Scratch& small, const Scratch& whole) {
  const Canvas& s = small.canvas();
  const Canvas& w = whole.canvas();
  for (int64_t y = 0; y < s.height; y++) {
    for (int64_t x = 0; x < s.width; x++) {
      const int64_t wx = x - s.originX + w.originX, wy = y - s.originY + w.originY;
      if (wx < 0 || wx >= w.width || wy < 0 || wy >= w.height)
        return ::testing::AssertionFailure() << "the whole canvas does not hold the small one";
      if (s.pixels[y * s.width + x] != w.pixels[wy * w.width + wx])
        return ::testing::AssertionFailure() << "differs at (" << x - s.originX << "," << y - s.originY << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

struct Segment {
  int32_t x0, y0, x1, y1;
};

std::string Name(const Segment& s) {
  return "(" + std::to_string(s.x0) + "," + std::to_string(s.y0) + ")-(" + std::to_string(s.x1) + "," +
         std::to_string(s.y1) + ")";
}

// Lines that a canvas of 40 x 30 cuts: off each edge, through two edges,
// across corners, steep and shallow, and missing it altogether.
const Segment ClippedLines[] = {
    {20, 15, -17, 9},   {20, 15, 61, 22},   {20, 15, 24, -40},  {20, 15, 11, 75},
    {-30, -20, 70, 50}, {-30, 50, 70, -20}, {-5, 3, 45, 27},    {13, -9, 27, 39},
    {-10, 29, 50, 29},  {39, -10, 39, 40},  {-3, -1, 2, 0},     {37, 31, 44, 25},
    {-50, 10, 10, -50}, {41, 0, 80, 29},    {-64, -48, 104, 78}, {5, -100, 6, 130},
};

TEST(RasterLine, EachOctantRoundsTheIdealLineAndIncludesBothEnds) {
  const Segment steps[] = {{0, 0, 20, 7},   {0, 0, 7, 20},   {0, 0, -7, 20},  {0, 0, -20, 7},
                           {0, 0, -20, -7}, {0, 0, -7, -20}, {0, 0, 7, -20},  {0, 0, 20, -7},
                           {0, 0, 32, 24},  {0, 0, -32, 24}, {0, 0, 13, 13},  {0, 0, -13, -13},
                           {0, 0, 17, 0},   {0, 0, 0, -17},  {0, 0, 2, 1},    {0, 0, 0, 0}};
  for (const Segment& step : steps) {
    SCOPED_TRACE(Name(step));
    const int32_t x0 = 40, y0 = 40, x1 = x0 + step.x1, y1 = y0 + step.y1;
    Scratch forward(81, 81), backward(81, 81);
    RasterLine(forward.canvas(), x0, y0, x1, y1, Ink);
    RasterLine(backward.canvas(), x1, y1, x0, y0, Ink);
    const PixelSet lit = forward.Lit();
    EXPECT_TRUE(SamePixels(backward.Lit(), lit)) << "the line depends on which end comes first";
    EXPECT_TRUE(lit.count({x0, y0}) && lit.count({x1, y1})) << "an end point is missing";

    // One pixel per step along the longer axis, within half a pixel of the line.
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    std::set<int64_t> steps_seen;
    for (const Pixel& p : lit) {
      const int64_t along = (xMajor ? p.first - x0 : p.second - y0);
      const int64_t across = (xMajor ? p.second - y0 : p.first - x0);
      EXPECT_TRUE(steps_seen.insert(along).second) << "two pixels at step " << along;
      if (major != 0) {
        EXPECT_LE(std::llabs(2 * (across * major - along * minor)), std::llabs(major));
      }
      EXPECT_EQ(forward.At(p.first, p.second), Ink);
    }
    EXPECT_EQ(lit.size(), static_cast<size_t>(std::llabs(major) + 1));
  }
}

TEST(RasterLine, ClippedLineIsTheVisiblePartOfTheWholeLine) {
  std::vector<Segment> lines(std::begin(ClippedLines), std::end(ClippedLines));
  std::mt19937 random(12345);
  std::uniform_int_distribution<int32_t> coordinate(-100, 140);
  for (int n = 0; n < 1500; n++)
    lines.push_back({coordinate(random), coordinate(random), coordinate(random), coordinate(random)});
  // Simple slopes put rounding ties right where lines cross the canvas's edges.
  std::uniform_int_distribution<int32_t> start(-60, 100), slope(-4, 4), length(1, 20);
  for (int n = 0; n < 1500; n++) {
    const int32_t x0 = start(random), y0 = start(random), t = length(random);
    lines.push_back({x0, y0, x0 + slope(random) * t, y0 + slope(random) * t});
  }

  for (const Segment& line : lines) {
    SCOPED_TRACE(Name(line));
    Scratch small(40, 30), whole(340, 340, 150, 150);
    RasterLine(small.canvas(), line.x0, line.y0, line.x1, line.y1, Ink);
    RasterLine(whole.canvas(), line.x0, line.y0, line.x1, line.y1, Ink);
    ASSERT_TRUE(ShowsTheSameAs(small, whole));
    ASSERT_TRUE(small.GuardsIntact());
  }
}

TEST(RasterLine, EveryShortLineClipsExactly) {
  // All lines between points of a small area around a 8 x 6 canvas, against
  // the same line in a canvas holding the whole area.
  constexpr int32_t Width = 8, Height = 6, Margin = 7;
  Scratch small(Width, Height), whole(Width + 2 * Margin, Height + 2 * Margin, Margin, Margin);
  const Canvas& s = small.canvas();
  const Canvas& w = whole.canvas();
  for (int32_t x0 = -Margin; x0 < Width + Margin; x0++)
    for (int32_t y0 = -Margin; y0 < Height + Margin; y0++)
      for (int32_t x1 = -Margin; x1 < Width + Margin; x1++)
        for (int32_t y1 = -Margin; y1 < Height + Margin; y1++) {
          std::fill(s.pixels, s.pixels + s.width * s.height, ColourBlack);
          std::fill(w.pixels, w.pixels + w.width * w.height, ColourBlack);
          RasterLine(s, x0, y0, x1, y1, Ink);
          RasterLine(w, x0, y0, x1, y1, Ink);
          ASSERT_TRUE(ShowsTheSameAs(small, whole)) << Name({x0, y0, x1, y1});
        }
  EXPECT_TRUE(small.GuardsIntact());
}

// The line's pixel at every step, evaluated one by one: the ideal line
// rounded, halves away from the end with the smaller coordinate on the longer axis.
PixelSet ReferenceLinePixels(const Scratch& scratch, Segment s) {
  __extension__ typedef __int128 Wide;
  const int64_t dx = std::llabs(int64_t{s.x1} - s.x0), dy = std::llabs(int64_t{s.y1} - s.y0);
  const bool xMajor = dx >= dy;
  if ((xMajor && s.x1 < s.x0) || (!xMajor && s.y1 < s.y0)) s = {s.x1, s.y1, s.x0, s.y0};
  const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  const int64_t sign = xMajor ? (s.y1 >= s.y0 ? 1 : -1) : (s.x1 >= s.x0 ? 1 : -1);
  const int64_t start = xMajor ? s.x0 : s.y0;
  const int64_t origin = xMajor ? scratch.canvas().originX : scratch.canvas().originY;
  const int64_t size = xMajor ? scratch.canvas().width : scratch.canvas().height;
  PixelSet pixels;
  for (int64_t at = -origin; at < size - origin; at++) {  // every major coordinate on the canvas
    const int64_t k = at - start;
    if (k < 0 || k > major) continue;
    const int64_t offset =
        major == 0 ? 0 : static_cast<int64_t>((Wide{2} * k * minor + major) / (Wide{2} * major));
    const int64_t across = (xMajor ? s.y0 : s.x0) + sign * offset;
    const Pixel p = xMajor ? Pixel{at, across} : Pixel{across, at};
    if (scratch.Inside(p)) pixels.insert(p);
  }
  return pixels;
}

TEST(RasterLine, FarAwayEndsDrawOnlyTheVisiblePixelsAndStayInTheCanvas) {
  const Segment lines[] = {
      {-30000, -30000, 30000, 30000}, {-30000, 17, 30000, 25},     {12, -30000, 20, 30000},
      {30000, -29000, -30000, 29000}, {-29999, 7, 31, 12},         {INT32_MIN, 5, INT32_MAX, 5},
      {3, INT32_MIN, 3, INT32_MAX},   {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
      {INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX}, {INT32_MIN, 0, INT32_MAX, 40},
      {INT32_MIN, INT32_MAX, 10, 10}, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MIN},
      {-1000000007, 999999937, 999999929, -1000000009},  {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
  };
  for (const Segment& line : lines) {
    SCOPED_TRACE(Name(line));
    for (const Pixel& origin : {Pixel{0, 0}, Pixel{7, -3}, Pixel{-40, 20}}) {
      Scratch scratch(64, 48, static_cast<int32_t>(origin.first), static_cast<int32_t>(origin.second));
      RasterLine(scratch.canvas(), line.x0, line.y0, line.x1, line.y1, Ink);
      ASSERT_TRUE(scratch.GuardsIntact());
      EXPECT_TRUE(SamePixels(scratch.Lit(), ReferenceLinePixels(scratch, line)));
    }
  }
  // The main diagonal of the 32-bit plane is the canvas's diagonal.
  Scratch square(48, 48);
  RasterLine(square.canvas(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, Ink);
  PixelSet diagonal;
  for (int64_t i = 0; i < 48; i++) diagonal.insert({i, i});
  EXPECT_TRUE(SamePixels(square.Lit(), diagonal));
}

// Figures that come again are drawn from what was kept of their first
// drawing: each must still be the pixels it is on its own, whatever was drawn
// in between, on canvases of other row lengths too, and at any place.
TEST(RasterDrawing, AFigureDrawnAgainIsTheSameAsDrawnAlone) {
  struct Figure {
    bool ellipse;
    int32_t x, y, u, v;  // a line's ends, or an ellipse's centre and radii
  };
  const Figure figures[] = {
      {false, 10, 10, 42, 34}, {false, 42, 10, 10, 34}, {true, 30, 25, 15, 11}, {false, 5, 40, 60, 20},
      {true, 40, 30, 3, 20},   {false, 20, 5, 26, 50},  {true, 35, 28, 30, 2},  {false, 50, 50, 2, 49},
  };
  const auto draw = [](const Canvas& canvas, const Figure& f, int32_t shift) {
    if (f.ellipse) {
      RasterEllipse(canvas, f.x + shift, f.y + shift, 0, 360, f.u, f.v, Ink);
    } else {
      RasterLine(canvas, f.x + shift, f.y + shift, f.u + shift, f.v + shift, Ink);
    }
  };
  const auto check = [&](const Figure& figure, int32_t width, int32_t shift) {
    SCOPED_TRACE("width " + std::to_string(width) + ", shift " + std::to_string(shift));
    Scratch again(width, 90);
    draw(again.canvas(), figure, shift);
    // Alone: by a thread that has drawn nothing before, whose first figure
    // this is (what is kept of figures belongs to each thread).
    Scratch alone(width, 90);
    std::thread([&] { draw(alone.canvas(), figure, shift); }).join();
    EXPECT_TRUE(SamePixels(again.Lit(), alone.Lit()));
    EXPECT_TRUE(again.GuardsIntact());
  };
  // Each figure again at once elsewhere, then on rows of other lengths (its
  // kept pixels were made for the first), then once all the others have been
  // drawn in between.
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < std::size(figures); ++i) {
      SCOPED_TRACE("round " + std::to_string(round) + ", figure " + std::to_string(i));
      for (const int32_t width : {90, 91, 128, 90}) {
        check(figures[i], width, 0);
        check(figures[i], width, 9);
      }
    }
  }
}

TEST(RasterDrawing, SetsEachPixelToTheColourWhateverWasThere) {
  Scratch scratch(40, 30);
  std::fill(scratch.canvas().pixels, scratch.canvas().pixels + 40 * 30, uint8_t{6});
  RasterLine(scratch.canvas(), 1, 2, 30, 20, 3);
  RasterRectangle(scratch.canvas(), 2, 2, 20, 10, 3);
  RasterEllipse(scratch.canvas(), 20, 15, 0, 360, 10, 8, 3);
  RasterLine(scratch.canvas(), 1, 2, 30, 20, 3);  // drawn twice: set, not toggled
  int drawn = 0;
  for (int i = 0; i < 40 * 30; i++) {
    const uint8_t value = scratch.canvas().pixels[i];
    ASSERT_TRUE(value == 6 || value == 3) << "pixel " << i << " became " << int{value};
    drawn += value == 3;
  }
  EXPECT_EQ(scratch.At(1, 2), 3);
  EXPECT_EQ(scratch.At(30, 20), 3);
  EXPECT_GT(drawn, 100);
}

// --- rectangles ---

PixelSet Outline(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  PixelSet pixels;
  for (int64_t x = left; x <= right; x++) pixels.insert({x, top}), pixels.insert({x, bottom});
  for (int64_t y = top; y <= bottom; y++) pixels.insert({left, y}), pixels.insert({right, y});
  return pixels;
}

TEST(RasterRectangle, DrawsTheFourEdgesWhicheverCornersAreGiven) {
  struct Box {
    int32_t left, top, right, bottom;
  };
  // Among them every height and width from 1 to 3, where the sides have no
  // middle pixels, or one row of them.
  const Box boxes[] = {{3, 4, 20, 15}, {5, 5, 5, 5},   {2, 9, 30, 9},     {7, 1, 7, 25},  {0, 0, 39, 29},
                       {10, 10, 11, 11}, {3, 4, 20, 6}, {12, 2, 14, 20}, {10, 10, 12, 12}, {0, 27, 39, 29}};
  for (const Box& b : boxes) {
    const Segment orders[] = {{b.left, b.top, b.right, b.bottom},
                              {b.right, b.bottom, b.left, b.top},
                              {b.right, b.top, b.left, b.bottom},
                              {b.left, b.bottom, b.right, b.top}};
    for (const Segment& corners : orders) {
      SCOPED_TRACE(Name(corners));
      Scratch scratch(40, 30);
      RasterRectangle(scratch.canvas(), corners.x0, corners.y0, corners.x1, corners.y1, Ink);
      EXPECT_TRUE(SamePixels(scratch.Lit(), Outline(b.left, b.top, b.right, b.bottom)));
    }
  }
}

TEST(RasterRectangle, ClippedRectangleIsTheVisiblePartOfTheWholeOne) {
  std::vector<Segment> boxes = {{-10, 5, 20, 100}, {-10, -10, 100, 100}, {35, 25, 60, 50},
                                {-5, -5, 0, 0},    {39, 29, 39, 29},     {10, -3, 30, -1}};
  std::mt19937 random(777);
  std::uniform_int_distribution<int32_t> coordinate(-150, 190);
  for (int n = 0; n < 500; n++)
    boxes.push_back({coordinate(random), coordinate(random), coordinate(random), coordinate(random)});
  for (const Segment& box : boxes) {
    SCOPED_TRACE(Name(box));
    Scratch small(40, 30), whole(400, 400, 180, 180);
    RasterRectangle(small.canvas(), box.x0, box.y0, box.x1, box.y1, Ink);
    RasterRectangle(whole.canvas(), box.x0, box.y0, box.x1, box.y1, Ink);
    ASSERT_TRUE(ShowsTheSameAs(small, whole));
  }
}

TEST(RasterRectangle, HugeRectanglesDrawOnlyTheirVisibleEdges) {
  Scratch scratch(40, 30, 5, 5);
  RasterRectangle(scratch.canvas(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, Ink);
  EXPECT_TRUE(scratch.Lit().empty());
  RasterRectangle(scratch.canvas(), INT32_MAX, 3, INT32_MIN, 7, Ink);
  RasterRectangle(scratch.canvas(), -2, INT32_MIN, 10, INT32_MAX, Ink);
  PixelSet expected;
  for (int64_t x = -5; x < 35; x++) expected.insert({x, 3}), expected.insert({x, 7});
  for (int64_t y = -5; y < 25; y++) expected.insert({-2, y}), expected.insert({10, y});
  EXPECT_TRUE(SamePixels(scratch.Lit(), expected));
  EXPECT_TRUE(scratch.GuardsIntact());
}

// --- ellipses ---

struct Radii {
  int32_t a, b;
};

const Radii OutlineRadii[] = {{1, 1},  {2, 1},   {1, 2},   {10, 1},  {1, 10},  {10, 2},  {2, 10},
                              {3, 3},  {15, 11}, {11, 15}, {20, 20}, {40, 3},  {3, 40},  {60, 25},
                              {100, 2}, {2, 100}, {7, 6},   {200, 199}, {250, 1}, {31, 30}};

// b^2 x^2 + a^2 y^2 - a^2 b^2: negative inside the ideal ellipse, positive outside.
int64_t Implicit(int64_t x, int64_t y, int64_t a, int64_t b) { return b * b * x * x + a * a * y * y - a * a * b * b; }

// Checks the outline of the ellipse with radii a, b >= 1 centred at (cx, cy).
void ExpectGoodOutline(const PixelSet& lit, int64_t cx, int64_t cy, int64_t a, int64_t b) {
  for (const Pixel& tip : {Pixel{cx - a, cy}, Pixel{cx + a, cy}, Pixel{cx, cy - b}, Pixel{cx, cy + b}})
    EXPECT_TRUE(lit.count(tip)) << "extreme (" << tip.first << "," << tip.second << ") missing";
  for (const Pixel& p : lit) {
    const int64_t dx = p.first - cx, dy = p.second - cy;
    ASSERT_TRUE(std::llabs(dx) <= a && std::llabs(dy) <= b) << "outside the box: " << dx << "," << dy;
    ASSERT_TRUE(lit.count({cx - dx, cy + dy}) && lit.count({cx + dx, cy - dy})) << "not symmetric at " << dx << "," << dy;
    // The ideal curve passes through the pixel's 3 x 3 neighbourhood.
    bool in = false, out = false;
    for (int64_t ny = -1; ny <= 1; ny++)
      for (int64_t nx = -1; nx <= 1; nx++) {
        const int64_t f = Implicit(dx + nx, dy + ny, a, b);
        in = in || f <= 0;
        out = out || f >= 0;
      }
    ASSERT_TRUE(in && out) << "off the curve at " << dx << "," << dy;
  }
  // One 8-connected piece...
  std::set<Pixel> reached{{cx + a, cy}};
  std::deque<Pixel> todo{{cx + a, cy}};
  while (!todo.empty()) {
    const Pixel p = todo.front();
    todo.pop_front();
    for (int64_t ny = -1; ny <= 1; ny++)
      for (int64_t nx = -1; nx <= 1; nx++) {
        const Pixel n{p.first + nx, p.second + ny};
        if (lit.count(n) && reached.insert(n).second) todo.push_back(n);
      }
  }
  EXPECT_EQ(reached.size(), lit.size()) << "the outline falls apart";
  // ... that no 4-connected way leads through from outside to the centre.
  if (!lit.count({cx, cy})) {
    std::set<Pixel> flooded{{cx - a - 1, cy - b - 1}};
    std::deque<Pixel> fill{{cx - a - 1, cy - b - 1}};
    while (!fill.empty()) {
      const Pixel p = fill.front();
      fill.pop_front();
      const Pixel next[] = {{p.first + 1, p.second}, {p.first - 1, p.second}, {p.first, p.second + 1}, {p.first, p.second - 1}};
      for (const Pixel& n : next) {
        if (std::llabs(n.first - cx) > a + 1 || std::llabs(n.second - cy) > b + 1) continue;
        if (!lit.count(n) && flooded.insert(n).second) fill.push_back(n);
      }
    }
    EXPECT_FALSE(flooded.count({cx, cy})) << "the outline is not closed";
  }
}

TEST(RasterEllipse, WholeOutlineReachesTheRadiiAndIsClosedAndSymmetric) {
  for (const Radii& r : OutlineRadii) {
    SCOPED_TRACE("radii " + std::to_string(r.a) + " x " + std::to_string(r.b));
    Scratch scratch(520, 420);
    RasterEllipse(scratch.canvas(), 260, 210, 0, 360, r.a, r.b, Ink);
    ExpectGoodOutline(scratch.Lit(), 260, 210, r.a, r.b);

    Scratch negative(520, 420);
    RasterEllipse(negative.canvas(), 260, 210, 0, 360, -r.a, -r.b, Ink);
    EXPECT_TRUE(SamePixels(negative.Lit(), scratch.Lit())) << "negative radii";
  }
}

// The quarter of the outline from (a, 0) to (0, b) (y down), found one pixel
// at a time from the ellipse's equation alone: of the three pixels one step
// on (a column in, a row down, or both), the one where |Implicit| is
// smallest, the diagonal one on a tie, for as long as the column stays at 0
// or more and the row at b or less; then the column 0 on down to (0, b).
std::vector<Pixel> ReferenceQuarter(int64_t a, int64_t b) {
  std::vector<Pixel> quarter;
  int64_t x = a, y = 0;
  while (x >= 0 && y <= b) {
    quarter.push_back({x, y});
    const int64_t in = std::llabs(Implicit(x - 1, y, a, b));
    const int64_t down = std::llabs(Implicit(x, y + 1, a, b));
    const int64_t both = std::llabs(Implicit(x - 1, y + 1, a, b));
    if (both <= in && both <= down) {
      --x, ++y;
    } else if (in < down) {
      --x;
    } else {
      ++y;
    }
  }
  for (int64_t row = quarter.back().second + 1; row <= b; ++row) quarter.push_back({0, row});
  return quarter;
}

// Every whole outline with radii up to 160 is the reference's quarter and its
// three mirror images, no pixel more or less.
TEST(RasterEllipse, EveryOutlineUpTo160IsTheNearestPixelWalk) {
  constexpr int32_t Largest = 160, Size = 2 * Largest + 3, C = Largest + 1;
  Scratch scratch(Size, Size);
  const Canvas& canvas = scratch.canvas();
  const std::vector<uint8_t> blackRow(Size, ColourBlack);
  const auto at = [&](const Pixel& p) -> uint8_t& { return canvas.pixels[(C + p.second) * Size + C + p.first]; };
  int wrong = 0;
  for (int32_t a = 0; a <= Largest; ++a)
    for (int32_t b = 0; b <= Largest; ++b) {
      RasterEllipse(canvas, C, C, 0, 360, a, b, Ink);
      std::vector<Pixel> expected;
      for (const Pixel& p : ReferenceQuarter(a, b))
        expected.insert(expected.end(), {p, {-p.first, p.second}, {p.first, -p.second}, {-p.first, -p.second}});
      PixelSet missing, extra;
      for (const Pixel& p : expected)
        if (at(p) != Ink) missing.insert(p);
      // The expected pixels are taken off again: what stays lit was not expected.
      for (const Pixel& p : expected) at(p) = ColourBlack;
      for (int32_t y = C - b - 1; y <= C + b + 1; ++y) {
        uint8_t* const row = canvas.pixels + y * Size + C - a - 1;
        const size_t length = size_t(2 * a + 3);
        if (memcmp(row, blackRow.data(), length) == 0) continue;
        for (size_t x = 0; x < length; ++x)
          if (row[x] != ColourBlack) extra.insert({int64_t(x) - a - 1, y - C});
        memset(row, ColourBlack, length);
      }
      if (missing.empty() && extra.empty()) continue;
      ADD_FAILURE() << "radii " << a << " x " << b << ": missing" << Describe(missing) << "; extra" << Describe(extra);
      ASSERT_LT(++wrong, 20) << "and more";
    }
  for (int32_t y = 0; y < Size; ++y)
    EXPECT_EQ(memcmp(canvas.pixels + y * Size, blackRow.data(), Size), 0) << "drawn outside its box in row " << y;
  EXPECT_TRUE(scratch.GuardsIntact());
}

TEST(RasterEllipse, ZeroRadiusGivesALineOrAPoint) {
  struct Case {
    int32_t a, b;
    Segment line;
  };
  const Case cases[] = {{0, 0, {20, 15, 20, 15}}, {1, 0, {19, 15, 21, 15}}, {6, 0, {14, 15, 26, 15}},
                        {0, 1, {20, 14, 20, 16}}, {0, 9, {20, 6, 20, 24}},  {-4, 0, {16, 15, 24, 15}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " x " + std::to_string(c.b));
    Scratch ellipse(40, 30), line(40, 30);
    RasterEllipse(ellipse.canvas(), 20, 15, 0, 360, c.a, c.b, Ink);
    RasterLine(line.canvas(), c.line.x0, c.line.y0, c.line.x1, c.line.y1, Ink);
    EXPECT_TRUE(SamePixels(ellipse.Lit(), line.Lit()));
  }
}

// An arc of a zero radius is the part of its line or point whose angle lies in
// the arc, the zero radius counting as 1: a horizontal line's pixels have
// angle 0 right of the centre and 180 left of it, a vertical line's 90 above
// and 270 below, and the centre pixel angle 0, which an end of 360 reaches too.
TEST(RasterEllipse, ArcsOfAZeroRadiusArePartsOfTheirLineOrPoint) {
  struct Case {
    int32_t a, b, start, end;
    Segment part;  // offsets from the centre; none when `empty`
    bool empty;
  };
  const Case cases[] = {
      {0, 0, 0, 90, {0, 0, 0, 0}, false},      {0, 0, 0, 0, {0, 0, 0, 0}, false},
      {0, 0, 300, 20, {0, 0, 0, 0}, false},    {0, 0, 1, 359, {}, true},
      {0, 0, 90, 270, {}, true},               {6, 0, 0, 90, {0, 0, 6, 0}, false},
      {6, 0, 90, 180, {-6, 0, -1, 0}, false},  {6, 0, 180, 360, {-6, 0, 6, 0}, false},
      {0, 9, 0, 90, {0, -9, 0, 0}, false},     {0, 9, 90, 180, {0, -9, 0, -1}, false},
      {0, 9, 200, 300, {0, 1, 0, 9}, false},   {0, 9, 270, 0, {0, 0, 0, 9}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " x " + std::to_string(c.b) + " from " + std::to_string(c.start) + " to " +
                 std::to_string(c.end));
    Scratch arc(40, 30), part(40, 30);
    RasterEllipse(arc.canvas(), 20, 15, c.start, c.end, c.a, c.b, Ink);
    if (!c.empty) RasterLine(part.canvas(), 20 + c.part.x0, 15 + c.part.y0, 20 + c.part.x1, 15 + c.part.y1, Ink);
    EXPECT_TRUE(SamePixels(arc.Lit(), part.Lit()));
  }
}

TEST(RasterEllipse, ClippedOutlineIsTheVisiblePartOfTheWholeOne) {
  struct Figure {
    int32_t x, y, a, b;
  };
  std::vector<Figure> figures = {{0, 15, 10, 8},  {39, 15, 10, 8}, {20, 0, 12, 9},  {20, 29, 12, 9},
                                 {0, 0, 30, 20},  {20, 15, 60, 4}, {20, 15, 3, 50}, {-10, 15, 10, 3},
                                 {50, 40, 11, 11}, {20, 15, 100, 80}};
  std::mt19937 random(4242);
  std::uniform_int_distribution<int32_t> centre(-60, 100), radius(0, 60);
  for (int n = 0; n < 300; n++) figures.push_back({centre(random), centre(random), radius(random), radius(random)});
  for (const Figure& f : figures) {
    SCOPED_TRACE("centre " + std::to_string(f.x) + "," + std::to_string(f.y) + " radii " + std::to_string(f.a) +
                 " x " + std::to_string(f.b));
    for (const Pixel& arc : {Pixel{0, 360}, Pixel{30, 200}}) {
      Scratch small(40, 30), whole(400, 400, 180, 180);
      RasterEllipse(small.canvas(), f.x, f.y, static_cast<int32_t>(arc.first), static_cast<int32_t>(arc.second), f.a, f.b, Ink);
      RasterEllipse(whole.canvas(), f.x, f.y, static_cast<int32_t>(arc.first), static_cast<int32_t>(arc.second), f.a, f.b, Ink);
      ASSERT_TRUE(ShowsTheSameAs(small, whole));
    }
  }
}

TEST(RasterEllipse, FarAwayAndHugeOutlinesStayInTheCanvas) {
  struct Figure {
    int32_t x, y, a, b;
  };
  const Figure figures[] = {{30000, 20, 29990, 300},   {-32000, 10, 32030, 32767}, {20, 32767, 32767, 32750},
                            {INT32_MAX, INT32_MAX, 32767, 32767}, {INT32_MIN, 15, 32767, 5},
                            {20, 15, INT32_MAX, INT32_MAX}, {20, 15, INT32_MIN, 3}, {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}};
  for (const Figure& f : figures) {
    SCOPED_TRACE("centre " + std::to_string(f.x) + "," + std::to_string(f.y));
    for (const Pixel& arc : {Pixel{0, 360}, Pixel{100, 260}}) {
      Scratch scratch(64, 48, 3, -2);
      RasterEllipse(scratch.canvas(), f.x, f.y, static_cast<int32_t>(arc.first), static_cast<int32_t>(arc.second), f.a, f.b, Ink);
      ASSERT_TRUE(scratch.GuardsIntact());
    }
  }
  // A huge ellipse whose left tip falls on the canvas: tip drawn, every pixel on the curve.
  Scratch scratch(64, 48);
  RasterEllipse(scratch.canvas(), 30010, 20, 0, 360, 30000, 300, Ink);
  const PixelSet lit = scratch.Lit();
  EXPECT_TRUE(lit.count({10, 20}));
  EXPECT_FALSE(lit.count({9, 20}));
  for (const Pixel& p : lit) {
    bool in = false, out = false;
    for (int64_t ny = -1; ny <= 1; ny++)
      for (int64_t nx = -1; nx <= 1; nx++) {
        const int64_t f = Implicit(p.first + nx - 30010, p.second + ny - 20, 30000, 300);
        in = in || f <= 0;
        out = out || f >= 0;
      }
    EXPECT_TRUE(in && out) << p.first << "," << p.second;
  }
  EXPECT_GT(lit.size(), 20u);
}

// --- arcs ---

class Arcs : public ::testing::Test {
 protected:
  static constexpr int32_t Cx = 50, Cy = 40, A = 36, B = 22;
  PixelSet Draw(int32_t start, int32_t end) {
    Scratch scratch(101, 81);
    RasterEllipse(scratch.canvas(), Cx, Cy, start, end, A, B, Ink);
    return scratch.Lit();
  }
  // The whole outline's pixels for which keep(u, v) holds, where (u, v) is the
  // pixel's direction from the centre, y up, scaled so that its parametric
  // angle is atan2(v, u).
  template <class Keep>
  PixelSet Select(Keep keep) {
    PixelSet kept;
    for (const Pixel& p : Draw(0, 360)) {
      const int64_t u = (p.first - Cx) * B, v = (Cy - p.second) * A;
      if (keep(u, v)) kept.insert(p);
    }
    return kept;
  }
};

TEST_F(Arcs, QuarterFromZeroToNinetyIsTheUpperRightQuarter) {
  const PixelSet arc = Draw(0, 90);
  EXPECT_TRUE(SamePixels(arc, Select([](int64_t u, int64_t v) { return u >= 0 && v >= 0; })));
  EXPECT_TRUE(arc.count({Cx + A, Cy}) && arc.count({Cx, Cy - B}));
}

TEST_F(Arcs, QuartersTogetherMakeTheWholeOutline) {
  PixelSet joined;
  for (int32_t start = 0; start < 360; start += 90) {
    const PixelSet quarter = Draw(start, start + 90);
    joined.insert(quarter.begin(), quarter.end());
  }
  EXPECT_TRUE(SamePixels(joined, Draw(0, 360)));
}

TEST_F(Arcs, AnglesCountModulo360AndWrapThroughZero) {
  const PixelSet rightHalf = Select([](int64_t u, int64_t) { return u >= 0; });
  EXPECT_TRUE(SamePixels(Draw(270, 90), rightHalf));
  EXPECT_TRUE(SamePixels(Draw(-90, 90), rightHalf));
  EXPECT_TRUE(SamePixels(Draw(630, 810), rightHalf));
  EXPECT_TRUE(SamePixels(Draw(45, 135), Select([](int64_t u, int64_t v) { return v >= std::llabs(u); })));
  EXPECT_TRUE(SamePixels(Draw(135, 45), Select([](int64_t u, int64_t v) { return !(v > std::llabs(u)); })));
  EXPECT_TRUE(SamePixels(Draw(0, 0), PixelSet{{Cx + A, Cy}}));
  EXPECT_TRUE(SamePixels(Draw(45, 405), Draw(0, 360)));
  EXPECT_TRUE(SamePixels(Draw(-1000, -640), Draw(0, 360)));
}

}  // namespace
