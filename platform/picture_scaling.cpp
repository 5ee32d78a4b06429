/*
 * Fits the fixed-size picture into a window of another size: enlarged by a whole factor and
 * centred. The one PictureScaling worked out from the window's size serves both directions, cursor
 * positions going back to picture pixels and palette indices going out as 32-bit colours, so what
 * is clicked matches what is shown.
 */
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
  // For 1500 x 1000: factor min(2, 2) = 2, left 110, top 20. A window smaller than the picture
  // still gets factor 1 and margins 0.
  scaling.factor = std::max(1, std::min(width / ScreenWidth, height / ScreenHeight));
  scaling.left = std::max(0, (width - ScreenWidth * scaling.factor) / 2);
  scaling.top = std::max(0, (height - ScreenHeight * scaling.factor) / 2);
  return scaling;
}

void PicturePixelAt(const PictureScaling& scaling, int32_t windowX, int32_t windowY, int32_t& x, int32_t& y) {
  // With left 110 and factor 2, window columns 110 and 111 give 0, and 109 gives -1; plain
  // division would give 0 there too.
  x = FloorDivide(windowX - scaling.left, scaling.factor);
  y = FloorDivide(windowY - scaling.top, scaling.factor);
}

void EnlargePicture(const uint8_t* picture, uint32_t* target, size_t pitch, const PictureScaling& scaling,
                    const uint32_t colours[16]) {
  const size_t factor = size_t(scaling.factor);
  const size_t rowPixels = size_t(ScreenWidth) * factor;
  uint32_t* row = target + size_t(scaling.top) * pitch + size_t(scaling.left);
  // Each enlarged row is built once and copied down for the other factor - 1 rows.
  for (int32_t y = 0; y < ScreenHeight; ++y, row += pitch * factor) {
    const uint8_t* from = picture + size_t(y) * ScreenWidth;
    uint32_t* to = row;
    for (int32_t x = 0; x < ScreenWidth; ++x) {
      const uint32_t colour = colours[from[x] & 15];
      for (size_t k = 0; k < factor; ++k) *to++ = colour;
    }
    for (size_t k = 1; k < factor; ++k) memcpy(row + pitch * k, row, rowPixels * sizeof *row);
  }
}
