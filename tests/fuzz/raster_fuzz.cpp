// Random lines, rectangles and ellipses drawn in white onto a black
// screen-sized canvas: coordinates over the whole 16-bit range (and 32-bit
// extremes for lines), any angles and radii. Checks after each figure:
// - nothing is written outside the canvas (guard bytes on both sides);
// - the canvas only gains white pixels, and gains exactly those of the figure
//   drawn alone, which lie within the figure's bounding box;
// - clipping agrees with drawing: the same figure drawn into a 2048 x 2048
//   canvas around the screen (the whole figure, for one that fits there) shows
//   exactly the same pixels in the screen's place.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "canvas.h"

namespace {

void Check(bool condition) {
  if (!condition) abort();
}

// The checks themselves carry no coverage instrumentation: their comparisons
// of pixels would only slow the fuzzer down and tell it nothing.
#define FIVE_NOT_COVERED __attribute__((no_sanitize("coverage")))

constexpr size_t GuardSize = 256;
constexpr uint8_t GuardByte = 0xA5;

struct Box {
  int64_t left, top, right, bottom;  // inclusive, drawing coordinates
};

// The part of a box that lies on a canvas, in canvas pixels; right and bottom
// exclusive, so it is empty when left == right or top == bottom.
struct Span {
  int32_t left, top, right, bottom;
};

Span OnCanvas(const Box& box, const Canvas& canvas) {
  auto clamp = [](int64_t v, int64_t origin, int32_t size) {
    return static_cast<int32_t>(std::clamp<int64_t>(v + origin, 0, size));
  };
  Span span{clamp(box.left, canvas.originX, canvas.width), clamp(box.top, canvas.originY, canvas.height),
            clamp(box.right + 1, canvas.originX, canvas.width),
            clamp(box.bottom + 1, canvas.originY, canvas.height)};
  if (span.left == span.right) span.bottom = span.top;
  return span;
}

// Pixels with guard bytes before and after them.
class GuardedCanvas {
 public:
  GuardedCanvas(int32_t width, int32_t height, int32_t originX, int32_t originY)
      : bytes_(static_cast<size_t>(width) * static_cast<size_t>(height) + 2 * GuardSize, GuardByte) {
    canvas_ = Canvas{bytes_.data() + GuardSize, width, height, originX, originY};
    Clear();
  }
  const Canvas& canvas() const { return canvas_; }
  uint8_t* Row(int32_t y) const { return canvas_.pixels + static_cast<ptrdiff_t>(y) * canvas_.width; }
  void Clear() { memset(canvas_.pixels, ColourBlack, bytes_.size() - 2 * GuardSize); }
  void Clear(const Box& box) {
    const Span span = OnCanvas(box, canvas_);
    for (int32_t y = span.top; y < span.bottom; y++)
      memset(Row(y) + span.left, ColourBlack, static_cast<size_t>(span.right - span.left));
  }
  FIVE_NOT_COVERED void CheckGuards() const {
    for (size_t i = 0; i < GuardSize; i++) {
      Check(bytes_[i] == GuardByte);
      Check(bytes_[bytes_.size() - 1 - i] == GuardByte);
    }
  }

 private:
  std::vector<uint8_t> bytes_;
  Canvas canvas_{};
};

// The scratch canvas puts the screen in its middle.
constexpr int32_t ScratchSize = 2048;
constexpr int32_t ScratchOriginX = (ScratchSize - ScreenWidth) / 2;
constexpr int32_t ScratchOriginY = (ScratchSize - ScreenHeight) / 2;

enum class Shape { Line, Rectangle, Ellipse };

struct Figure {
  Shape shape;
  int32_t x0, y0, x1, y1;        // line ends or rectangle corners
  int32_t x, y, start, end, xRadius, yRadius;  // ellipse
};

void Draw(const Canvas& canvas, const Figure& f, uint8_t colour) {
  switch (f.shape) {
    case Shape::Line:
      RasterLine(canvas, f.x0, f.y0, f.x1, f.y1, colour);
      break;
    case Shape::Rectangle:
      RasterRectangle(canvas, f.x0, f.y0, f.x1, f.y1, colour);
      break;
    case Shape::Ellipse:
      RasterEllipse(canvas, f.x, f.y, f.start, f.end, f.xRadius, f.yRadius, colour);
      break;
  }
}

// Where a figure's pixels may lie. Radii beyond 65536 count as 65536.
Box BoundingBox(const Figure& f) {
  if (f.shape == Shape::Ellipse) {
    const int64_t a = std::min<int64_t>(std::llabs(f.xRadius), 65536);
    const int64_t b = std::min<int64_t>(std::llabs(f.yRadius), 65536);
    return {int64_t{f.x} - a, int64_t{f.y} - b, int64_t{f.x} + a, int64_t{f.y} + b};
  }
  return {std::min(f.x0, f.x1), std::min(f.y0, f.y1), std::max(f.x0, f.x1), std::max(f.y0, f.y1)};
}

constexpr int32_t Extremes[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min() + 1,
                                std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max() - 1};

// Mostly on and around the screen, where clipping has something to do, often
// right at an edge, but anywhere in 16 bits, and for lines anywhere in 32 bits.
// size is the screen's extent along the coordinate's axis.
int32_t Coordinate(FuzzedDataProvider& in, int32_t size, bool wide) {
  switch (in.ConsumeIntegralInRange<int>(0, wide ? 5 : 3)) {
    case 0:
      return in.ConsumeIntegralInRange<int32_t>(-40, size + 40);
    case 1:
      return (in.ConsumeBool() ? 0 : size) + in.ConsumeIntegralInRange<int32_t>(-3, 2);
    case 2:
      return in.ConsumeIntegralInRange<int32_t>(-1100, 1400);  // out to the scratch's edges
    case 3:
      return in.ConsumeIntegral<int16_t>();
    case 4:
      return in.ConsumeIntegral<int32_t>();
    default:
      return Extremes[in.ConsumeIntegralInRange<size_t>(0, 3)];
  }
}

int32_t Radius(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return in.ConsumeIntegralInRange<int32_t>(-40, 40);
    case 1:
      return in.ConsumeIntegralInRange<int32_t>(-1100, 1100);
    case 2:
      return in.ConsumeIntegral<int16_t>();
    default:
      return in.ConsumeIntegral<int32_t>();
  }
}

int32_t Angle(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
      return in.ConsumeIntegralInRange<int32_t>(-40, 400);
    case 1:
      return 45 * in.ConsumeIntegralInRange<int32_t>(-16, 16);  // where octants meet
    default:
      return in.ConsumeIntegral<int32_t>();
  }
}

Figure NextFigure(FuzzedDataProvider& in) {
  Figure f{};
  f.shape = static_cast<Shape>(in.ConsumeIntegralInRange<int>(0, 2));
  switch (f.shape) {
    case Shape::Line:
    case Shape::Rectangle: {
      const bool line = f.shape == Shape::Line;
      f.x0 = Coordinate(in, ScreenWidth, line);
      f.y0 = Coordinate(in, ScreenHeight, line);
      f.x1 = Coordinate(in, ScreenWidth, line);
      f.y1 = Coordinate(in, ScreenHeight, line);
      break;
    }
    case Shape::Ellipse:
      f.x = Coordinate(in, ScreenWidth, false);
      f.y = Coordinate(in, ScreenHeight, false);
      if (in.ConsumeBool()) {
        f.start = 0;
        f.end = 360;
      } else {
        f.start = Angle(in);
        f.end = Angle(in);
      }
      f.xRadius = Radius(in);
      f.yRadius = Radius(in);
      break;
  }
  return f;
}

// A whole figure costs up to a few hundred thousand steps; this keeps a run fast.
constexpr int MaxFigures = 24;

struct Canvases {
  GuardedCanvas screen{ScreenWidth, ScreenHeight, 0, 0};
  GuardedCanvas alone{ScreenWidth, ScreenHeight, 0, 0};  // the latest figure only
  GuardedCanvas scratch{ScratchSize, ScratchSize, ScratchOriginX, ScratchOriginY};
  std::vector<uint8_t> expected = std::vector<uint8_t>(static_cast<size_t>(ScreenWidth) * ScreenHeight);
};

const uint8_t ZeroRow[ScreenWidth] = {};

// Compares the canvases after one figure, and takes it into the expected screen.
FIVE_NOT_COVERED void CheckFigure(Canvases& c, const Box& box) {
  // Only the part of the screen in the figure's box may change.
  const Span span = OnCanvas(box, c.alone.canvas());
  const int32_t left = span.left, right = span.right;
  for (int32_t y = 0; y < ScreenHeight; y++) {
    const uint8_t* screen = c.screen.Row(y);
    const uint8_t* alone = c.alone.Row(y);
    uint8_t* expected = c.expected.data() + static_cast<ptrdiff_t>(y) * ScreenWidth;
    const uint8_t* scratch = c.scratch.Row(y + ScratchOriginY) + ScratchOriginX;
    Check(memcmp(scratch, alone, ScreenWidth) == 0);
    if (y < span.top || y >= span.bottom) {
      Check(memcmp(alone, ZeroRow, ScreenWidth) == 0);
      Check(memcmp(screen, expected, ScreenWidth) == 0);
      continue;
    }
    Check(memcmp(alone, ZeroRow, static_cast<size_t>(left)) == 0);
    Check(memcmp(alone + right, ZeroRow, static_cast<size_t>(ScreenWidth - right)) == 0);
    for (int32_t x = left; x < right; x++) {
      const uint8_t pixel = alone[x];
      Check(pixel == ColourBlack || pixel == ColourWhite);
      expected[x] |= pixel;
    }
    Check(memcmp(screen, expected, ScreenWidth) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Canvases c;
  // The other two canvases are black again after every figure.
  c.screen.Clear();
  std::fill(c.expected.begin(), c.expected.end(), ColourBlack);

  FuzzedDataProvider input(data, size);
  for (int n = 0; n < MaxFigures && input.remaining_bytes() > 0; n++) {
    const Figure figure = NextFigure(input);
    Draw(c.screen.canvas(), figure, ColourWhite);
    c.screen.CheckGuards();
    Draw(c.alone.canvas(), figure, ColourWhite);
    c.alone.CheckGuards();
    Draw(c.scratch.canvas(), figure, ColourWhite);
    c.scratch.CheckGuards();
    const Box box = BoundingBox(figure);
    CheckFigure(c, box);
    // Back to black: a line or rectangle is quickest drawn again in black, an
    // ellipse's walk can be far longer than its box on the canvas is large.
    if (figure.shape == Shape::Ellipse) {
      c.alone.Clear(box);
      c.scratch.Clear(box);
    } else {
      Draw(c.alone.canvas(), figure, ColourBlack);
      Draw(c.scratch.canvas(), figure, ColourBlack);
    }
  }
  return 0;
}
