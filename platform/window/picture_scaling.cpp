#include "picture_scaling.h"

#include <algorithm>
#include <cstring>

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

namespace {

// EnlargePicture for one factor; a constant factor lets the compiler unroll
// the copies of each pixel.
template <size_t Factor>
void EnlargeBy(size_t factor, const uint8_t* picture, uint32_t* row, size_t pitch, const uint32_t colours[16],
               const PictureArea& area) {
  if (Factor != 0) factor = Factor;
  const size_t rowPixels = size_t(area.right - area.left) * factor;
  // Each enlarged row is built once and copied down for the other factor - 1 rows.
  for (int32_t y = area.top; y < area.bottom; ++y, row += pitch * factor) {
    const uint8_t* from = picture + size_t(y) * ScreenWidth;
    uint32_t* to = row;
    for (int32_t x = area.left; x < area.right; ++x) {
      const uint32_t colour = colours[from[x] & 15];
      for (size_t k = 0; k < factor; ++k) *to++ = colour;
    }
    for (size_t k = 1; k < factor; ++k) memcpy(row + pitch * k, row, rowPixels * sizeof *row);
  }
}

}  // namespace

void EnlargePicture(const uint8_t* picture, uint32_t* target, size_t pitch, const PictureScaling& scaling,
                    const uint32_t colours[16], const PictureArea& area) {
  if (area.Empty()) return;
  const PictureArea at = WindowAreaOf(scaling, area);
  uint32_t* const row = target + size_t(at.top) * pitch + size_t(at.left);
  switch (scaling.factor) {
    case 1: return EnlargeBy<1>(1, picture, row, pitch, colours, area);
    case 2: return EnlargeBy<2>(2, picture, row, pitch, colours, area);
    case 3: return EnlargeBy<3>(3, picture, row, pitch, colours, area);
    case 4: return EnlargeBy<4>(4, picture, row, pitch, colours, area);
    default: return EnlargeBy<0>(size_t(scaling.factor), picture, row, pitch, colours, area);
  }
}

PictureArea WindowAreaOf(const PictureScaling& scaling, const PictureArea& area) {
  const int32_t f = scaling.factor;
  return {scaling.left + area.left * f, scaling.top + area.top * f, scaling.left + area.right * f,
          scaling.top + area.bottom * f};
}

PictureArea ShownPart(const PictureScaling& scaling, int32_t windowWidth, int32_t windowHeight) {
  // Only a window smaller than the picture cuts it; it then shows it at 1x from its corner.
  return {0, 0, std::min(ScreenWidth, (windowWidth - scaling.left) / scaling.factor),
          std::min(ScreenHeight, (windowHeight - scaling.top) / scaling.factor)};
}
