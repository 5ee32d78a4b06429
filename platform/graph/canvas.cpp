#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

// All geometry is done in 64-bit canvas coordinates (drawing coordinate plus
// origin), so no 32-bit input can overflow; only pixels inside the canvas are
// ever visited.

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr int64_t Small = int64_t{1} << 31;

// floor((a * b + add) / divisor) for a, b >= 0, a * b + add >= 0, |add| < 2^62
// and divisor > 0. The 128-bit path is only taken by lines clipped far away.
int64_t MulAddDiv(int64_t a, int64_t b, int64_t add, int64_t divisor) {
  if (a < Small && b < Small && add < Small && add > -Small) return (a * b + add) / divisor;
  Wide wide = static_cast<Wide>(a) * static_cast<Wide>(b);
  wide = add >= 0 ? wide + static_cast<Wide>(add) : wide - static_cast<Wide>(-add);
  return static_cast<int64_t>(wide / static_cast<Wide>(divisor));
}

void HorizontalRun(const Canvas& canvas, int64_t y, int64_t left, int64_t right, uint8_t colour) {
  if (y < 0 || y >= canvas.height) return;
  left = std::max<int64_t>(left, 0);
  right = std::min<int64_t>(right, canvas.width - 1);
  if (left > right) return;
  memset(canvas.pixels + y * canvas.width + left, colour, static_cast<size_t>(right - left + 1));
}

void VerticalRun(const Canvas& canvas, int64_t x, int64_t top, int64_t bottom, uint8_t colour) {
  if (x < 0 || x >= canvas.width) return;
  top = std::max<int64_t>(top, 0);
  bottom = std::min<int64_t>(bottom, canvas.height - 1);
  if (top > bottom) return;
  const ptrdiff_t stride = canvas.width;
  uint8_t* p = canvas.pixels + top * stride + x;
  *p = colour;
  for (int64_t n = bottom - top; n > 0; --n) {
    p += stride;
    *p = colour;
  }
}

// The pixel loop of a sloped line: its first pixel at p, then `steps` steps,
// each along the major axis or diagonally. `excess` is the error minus
// 2 major, so a diagonal step is due once it reaches 0. Kept apart and small
// so that everything it needs stays in registers: a byte store may alias
// anything, so a value spilled to the stack would be reloaded after every
// pixel.
[[gnu::noinline]] void WalkLine(uint8_t* p, int64_t steps, int64_t excess, int64_t twoMinor, int64_t twoMajor,
                                ptrdiff_t majorStride, ptrdiff_t diagonalStride, uint8_t colour) {
  *p = colour;
  for (; steps > 0; --steps) {
    excess += twoMinor;
    const bool diagonal = excess >= 0;
    p += diagonal ? diagonalStride : majorStride;
    excess -= diagonal ? twoMajor : 0;
    *p = colour;
  }
}

// A line that is neither horizontal nor vertical, walked along its major axis
// from major0 upwards. Step k (0 to major) lands on minor offset
// m(k) = floor((2 k minor + major) / (2 major)) in direction minorSign: the ideal
// line rounded, halves away from the start. Being a closed form, the first and
// last steps inside the canvas are computed directly and only they are walked.
void SlopedLine(const Canvas& canvas, bool xMajor, int64_t major0, int64_t minor0, int64_t major,
                int64_t minor, int64_t minorSign, uint8_t colour) {
  const int64_t majorSize = xMajor ? canvas.width : canvas.height;
  const int64_t minorSize = xMajor ? canvas.height : canvas.width;

  int64_t firstStep = std::max<int64_t>(0, -major0);
  int64_t lastStep = std::min<int64_t>(major, majorSize - 1 - major0);
  if (firstStep > lastStep) return;

  // Minor offsets that land inside the canvas, then the steps that reach them.
  int64_t lowOffset = minorSign > 0 ? -minor0 : minor0 - (minorSize - 1);
  int64_t highOffset = minorSign > 0 ? minorSize - 1 - minor0 : minor0;
  lowOffset = std::max<int64_t>(lowOffset, 0);
  highOffset = std::min<int64_t>(highOffset, minor);
  if (lowOffset > highOffset) return;
  if (lowOffset > 0)  // smallest k with 2 k minor + major >= 2 lowOffset major
    firstStep = std::max(firstStep, MulAddDiv(2 * lowOffset - 1, major, 2 * minor - 1, 2 * minor));
  if (highOffset < minor)  // largest k with 2 k minor + major < 2 (highOffset + 1) major
    lastStep = std::min(lastStep, MulAddDiv(2 * highOffset + 1, major, -1, 2 * minor));
  if (firstStep > lastStep) return;

  const int64_t twoMajor = 2 * major;
  const int64_t twoMinor = 2 * minor;
  int64_t offset = 0;
  int64_t error = major;
  if (firstStep > 0) {
    offset = MulAddDiv(2 * firstStep, minor, major, twoMajor);
    // The remainder is below 2 major, so the wrapping 64-bit products give it exactly.
    error = static_cast<int64_t>(static_cast<uint64_t>(2 * firstStep) * static_cast<uint64_t>(minor) +
                                 static_cast<uint64_t>(major) -
                                 static_cast<uint64_t>(offset) * static_cast<uint64_t>(twoMajor));
  }

  const ptrdiff_t width = canvas.width;
  const ptrdiff_t majorStride = xMajor ? 1 : width;
  const ptrdiff_t minorStride = xMajor ? minorSign * width : minorSign;
  const int64_t majorAt = major0 + firstStep;
  const int64_t minorAt = minor0 + minorSign * offset;
  uint8_t* p = canvas.pixels + (xMajor ? minorAt * width + majorAt : majorAt * width + minorAt);
  WalkLine(p, lastStep - firstStep, error - twoMajor, twoMinor, twoMajor, majorStride, majorStride + minorStride,
           colour);
}

}  // namespace

void RasterLine(const Canvas& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour) {
  int64_t ax = int64_t{x0} + canvas.originX;
  int64_t ay = int64_t{y0} + canvas.originY;
  int64_t bx = int64_t{x1} + canvas.originX;
  int64_t by = int64_t{y1} + canvas.originY;
  if (ay == by) return HorizontalRun(canvas, ay, std::min(ax, bx), std::max(ax, bx), colour);
  if (ax == bx) return VerticalRun(canvas, ax, std::min(ay, by), std::max(ay, by), colour);

  const int64_t dx = bx > ax ? bx - ax : ax - bx;
  const int64_t dy = by > ay ? by - ay : ay - by;
  // Walking from the end with the smaller major coordinate makes a line the
  // same pixels whichever end it is given from.
  if (dx >= dy) {
    if (bx < ax) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    SlopedLine(canvas, true, ax, ay, dx, dy, by > ay ? 1 : -1, colour);
  } else {
    if (by < ay) {
      std::swap(ax, bx);
      std::swap(ay, by);
    }
    SlopedLine(canvas, false, ay, ax, dy, dx, bx > ax ? 1 : -1, colour);
  }
}

void RasterRectangle(const Canvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour) {
  const int64_t left = int64_t{std::min(x1, x2)} + canvas.originX;
  const int64_t right = int64_t{std::max(x1, x2)} + canvas.originX;
  const int64_t top = int64_t{std::min(y1, y2)} + canvas.originY;
  const int64_t bottom = int64_t{std::max(y1, y2)} + canvas.originY;
  HorizontalRun(canvas, top, left, right, colour);
  if (bottom != top) HorizontalRun(canvas, bottom, left, right, colour);
  if (bottom - top < 2) return;
  const bool leftShows = left >= 0 && left < canvas.width;
  const bool rightShows = right >= 0 && right < canvas.width && right != left;
  if (leftShows && rightShows) {  // the usual case: both sides in one pass
    const int64_t from = std::max<int64_t>(top + 1, 0);
    const int64_t to = std::min<int64_t>(bottom - 1, canvas.height - 1);
    const ptrdiff_t stride = canvas.width;
    const ptrdiff_t across = right - left;
    if (from > to) return;
    uint8_t* row = canvas.pixels + from * stride + left;
    row[0] = colour;
    row[across] = colour;
    for (int64_t n = to - from; n > 0; --n) {
      row += stride;
      row[0] = colour;
      row[across] = colour;
    }
  } else {
    VerticalRun(canvas, left, top + 1, bottom - 1, colour);
    if (right != left) VerticalRun(canvas, right, top + 1, bottom - 1, colour);
  }
}

namespace {

// Beyond this an outline would take too long to walk; the window never needs
// more than a 16-bit radius.
constexpr int64_t MaxRadius = int64_t{1} << 16;
constexpr double DegreesPerRadian = 57.295779513082320876798;

// Plotters receive a point of the quadrant walk as offsets (dx, dy) >= 0 from
// the centre and set its four mirror images.
struct WholeInside {  // the outline's bounding box lies inside the canvas
  uint8_t* centre;
  ptrdiff_t stride;
  uint8_t colour;
  void operator()(int64_t dx, int64_t dy) const {
    const ptrdiff_t down = dy * stride;
    centre[down + dx] = colour;
    centre[down - dx] = colour;
    centre[-down + dx] = colour;
    centre[-down - dx] = colour;
  }
};

struct Clipped {
  const Canvas* canvas;
  int64_t cx, cy;
  uint8_t colour;
  void Set(int64_t x, int64_t y) const {
    if (x >= 0 && x < canvas->width && y >= 0 && y < canvas->height)
      canvas->pixels[y * canvas->width + x] = colour;
  }
  void operator()(int64_t dx, int64_t dy) const {
    Set(cx + dx, cy + dy);
    Set(cx - dx, cy + dy);
    Set(cx + dx, cy - dy);
    Set(cx - dx, cy - dy);
  }
};

// Parametric angle of the outline point (dx, dy) (y up) of an ellipse with
// radii a, b, in degrees [0, 360). Multiples of 45 come out exact so that arcs
// meeting there neither gap nor overlap.
double ParametricAngle(int64_t dx, int64_t dy, int64_t a, int64_t b) {
  const int64_t u = dx * std::max<int64_t>(b, 1);  // dx / a and dy / b scaled by a b
  const int64_t v = dy * std::max<int64_t>(a, 1);
  if (v == 0) return u >= 0 ? 0 : 180;
  if (u == 0) return v > 0 ? 90 : 270;
  if (u == v) return u > 0 ? 45 : 225;
  if (u == -v) return u < 0 ? 135 : 315;
  double degrees = std::atan2(static_cast<double>(v), static_cast<double>(u)) * DegreesPerRadian;
  if (degrees < 0) degrees += 360;
  return degrees >= 360 ? 0 : degrees;
}

struct Arc {
  Clipped clip;
  int64_t a, b;
  int64_t start, end;  // in [0, 360); start > end wraps through 0
  void Set(int64_t dx, int64_t dy) const {  // dy here points down, like the canvas
    const int64_t x = clip.cx + dx;
    const int64_t y = clip.cy + dy;
    if (x < 0 || x >= clip.canvas->width || y < 0 || y >= clip.canvas->height) return;
    const double angle = ParametricAngle(dx, -dy, a, b);
    const bool inside = start <= end ? angle >= start && angle <= end : angle >= start || angle <= end;
    if (inside) clip.canvas->pixels[y * clip.canvas->width + x] = clip.colour;
  }
  void operator()(int64_t dx, int64_t dy) const {
    Set(dx, dy);
    Set(-dx, dy);
    Set(dx, -dy);
    Set(-dx, -dy);
  }
};

// Integer ellipse walk (after Alois Zingl): one quadrant from (a, 0) to (0, b),
// each step x, y or both, whichever keeps the error of the implicit equation
// b^2 x^2 + a^2 y^2 - a^2 b^2 smallest. Starts exactly on (a, 0) and ends on
// (0, b); flat ellipses leave the walk early and get their tips finished.
template <class Plot>
void WalkEllipse(int64_t a, int64_t b, const Plot& plot) {
  const int64_t aa = a * a;
  const int64_t bb = b * b;
  int64_t x = -a;
  int64_t y = 0;
  int64_t error = x * (2 * bb + x) + bb;  // error of the first diagonal step
  int64_t xTerm = (2 * x + 1) * bb;        // kept equal to (2 x + 1) b^2
  int64_t yTerm = aa;                      // and (2 y + 1) a^2
  do {
    plot(-x, y);
    const int64_t twice = 2 * error;
    if (twice >= xTerm) {
      ++x;
      xTerm += 2 * bb;
      error += xTerm;
    }
    if (twice <= yTerm) {
      ++y;
      yTerm += 2 * aa;
      error += yTerm;
    }
  } while (x <= 0);
  while (y < b) {
    ++y;
    plot(0, y);
  }
}

int64_t Degrees360(int64_t angle) {
  const int64_t r = angle % 360;
  return r < 0 ? r + 360 : r;
}

}  // namespace

void RasterEllipse(const Canvas& canvas, int32_t x, int32_t y, int32_t startAngle, int32_t endAngle,
                   int32_t xRadius, int32_t yRadius, uint8_t colour) {
  const int64_t a = std::min<int64_t>(std::llabs(xRadius), MaxRadius);
  const int64_t b = std::min<int64_t>(std::llabs(yRadius), MaxRadius);
  const int64_t cx = int64_t{x} + canvas.originX;
  const int64_t cy = int64_t{y} + canvas.originY;
  if (cx + a < 0 || cx - a >= canvas.width || cy + b < 0 || cy - b >= canvas.height) return;

  const Clipped clipped{&canvas, cx, cy, colour};
  if (int64_t{endAngle} - startAngle < 360) {
    WalkEllipse(a, b, Arc{clipped, a, b, Degrees360(startAngle), Degrees360(endAngle)});
  } else if (cx - a >= 0 && cx + a < canvas.width && cy - b >= 0 && cy + b < canvas.height) {
    WalkEllipse(a, b, WholeInside{canvas.pixels + cy * canvas.width + cx, canvas.width, colour});
  } else {
    WalkEllipse(a, b, clipped);
  }
}
