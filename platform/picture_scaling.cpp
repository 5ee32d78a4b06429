#include "picture_scaling.h"

#include <algorithm>

#include "canvas.h"

namespace {

// Division that rounds down, also for negative numerators.
int32_t FloorDivide(int32_t numerator, int32_t denominator) {
  const int32_t quotient = numerator / denominator;
  return (numerator % denominator != 0 && numerator < 0) ? quotient - 1 : quotient;
}

}  // namespace

PictureScaling ScalingForWindow(int32_t width, int32_t height) {
  PictureScaling scaling;
  scaling.factor = std::max(1, std::min(width / ScreenWidth, height / ScreenHeight));
  scaling.left = std::max(0, (width - ScreenWidth * scaling.factor) / 2);
  scaling.top = std::max(0, (height - ScreenHeight * scaling.factor) / 2);
  return scaling;
}

void PicturePixelAt(const PictureScaling& scaling, int32_t windowX, int32_t windowY, int32_t& x, int32_t& y) {
  x = FloorDivide(windowX - scaling.left, scaling.factor);
  y = FloorDivide(windowY - scaling.top, scaling.factor);
}
