/*
 * Rounds a desktop's dots per inch to a whole factor, and caps a factor to an area.
 */
#include "desktop_scale.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"

namespace {

constexpr int32_t LargestFactor = 64;

}  // namespace

int32_t FactorForDpi(double dotsPerInch) {
  if (!(dotsPerInch > 0)) return 1;  // NaN too
  const double factor = std::floor(dotsPerInch / OneTimesDpi + 0.5);
  // Bounded while still a double, because converting an infinite or huge value to int32_t is
  // undefined.
  return factor < 1 ? 1 : factor > LargestFactor ? LargestFactor : int32_t(factor);
}

int32_t FactorThatFits(int32_t wanted, int32_t width, int32_t height) {
  // Division rounds down: 1919 pixels across hold a 640-pixel picture at 2x, not 3x.
  const int32_t fits = std::min(width / ScreenWidth, height / ScreenHeight);
  return std::max(1, std::min(wanted, fits));
}
