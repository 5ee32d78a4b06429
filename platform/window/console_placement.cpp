#include "console_placement.h"

#include <algorithm>

namespace {

// Where a window of `length` may start on one axis: from the work area's
// start to as far as it stays within it (the start alone when it is longer).
struct Axis {
  int32_t first, last;
  int32_t Clamp(int64_t at) const { return int32_t(std::max<int64_t>(first, std::min<int64_t>(last, at))); }
};

Axis AxisOf(int32_t workStart, int32_t workEnd, int32_t length) {
  return Axis{workStart, std::max(workStart, workEnd - length)};
}

// How many pixels of [start, end) a window from `at` of `length` covers.
int64_t Covered(int32_t at, int32_t length, int32_t start, int32_t end) {
  return std::max<int64_t>(0, std::min<int64_t>(int64_t(at) + length, end) - std::max(at, start));
}

}  // namespace

ScreenPoint PlaceBesideConsole(const ScreenArea& console, const ScreenArea& workArea, int32_t width,
                               int32_t height) {
  const Axis xs = AxisOf(workArea.left, workArea.right, width);
  const Axis ys = AxisOf(workArea.top, workArea.bottom, height);
  const auto covered = [&](ScreenPoint at) {
    return Covered(at.x, width, console.left, console.right) * Covered(at.y, height, console.top, console.bottom);
  };
  const auto fits = [&](ScreenPoint at) {
    return at.x >= workArea.left && int64_t(at.x) + width <= workArea.right && at.y >= workArea.top &&
           int64_t(at.y) + height <= workArea.bottom;
  };
  const ScreenPoint besides[] = {
      {console.right, ys.Clamp(console.top)},
      {int32_t(int64_t(console.left) - width), ys.Clamp(console.top)},
      {xs.Clamp(console.left), console.bottom},
      {xs.Clamp(console.left), int32_t(int64_t(console.top) - height)},
  };
  for (const ScreenPoint& at : besides) {
    if (fits(at) && covered(at) == 0) return at;
  }

  // No side has room. Covering as little as possible on an axis takes one of
  // these places: an end of the work area, or just clear of the console. The
  // later places come first, so that of two alike the window goes right or
  // down, over the console's end rather than its start.
  const int32_t xPlaces[] = {xs.last, xs.Clamp(console.right), xs.Clamp(int64_t(console.left) - width), xs.first};
  const int32_t yPlaces[] = {ys.last, ys.Clamp(console.bottom), ys.Clamp(int64_t(console.top) - height), ys.first};
  // Better the console's left edge in view (the start of each of its lines),
  // else its top edge (its first lines), than neither; best none of it hidden
  // (a console outside the work area).
  const auto rank = [&](ScreenPoint at) {
    return covered(at) == 0 ? 0 : at.x > console.left ? 1 : at.y > console.top ? 2 : 3;
  };
  ScreenPoint best{xPlaces[0], yPlaces[0]};
  for (const int32_t y : yPlaces) {
    for (const int32_t x : xPlaces) {
      const ScreenPoint at{x, y};
      if (rank(at) < rank(best) || (rank(at) == rank(best) && covered(at) < covered(best))) best = at;
    }
  }
  return best;
}
