/*
 * Builds expected pictures as plain pixel arrays, with no window involved. Crosses come from the
 * game's drawing code through the one shared memory screen, so each call clears it first.
 */
#include "expected_pictures.h"

#include <cstddef>
#include <vector>

#include "board_drawing.h"
#include "first_picture.h"
#include "memory_screen.h"
#include "window_expectations.h"

RgbImage FirstPictureImage() {
  const std::vector<bool> white = ExpectedFirstPicture();
  RgbImage image{640, 480, std::vector<Rgb>(white.size(), Black)};
  for (std::size_t k = 0; k < white.size(); k++)
    if (white[k]) image.pixels[k] = White;
  return image;
}

RgbImage WithCross(RgbImage picture, int column, int row) {
  ResetMemoryScreen();
  // Column 3, row 2 gives left 64 and top 24, so the cross spans to 96 and 48.
  const int16_t left = int16_t((column - 1) * 32), top = int16_t((row - 1) * 24);
  DrawCross(left, top, int16_t(left + 32), int16_t(top + 24));
  const Canvas& cross = MemoryScreen();
  // A capture of another size comes back unchanged, as its pixels would not line up.
  if (picture.width != cross.width || picture.height != cross.height) return picture;
  for (std::size_t k = 0; k < picture.pixels.size(); k++)
    if (cross.pixels[k] == ColourWhite) picture.pixels[k] = White;
  return picture;
}

RgbImage Enlarged(const RgbImage& picture, int factor) {
  RgbImage image{picture.width * factor, picture.height * factor, {}};
  image.pixels.reserve(size_t(image.width) * size_t(image.height));
  // Integer division repeats pixels: with factor 2, x of 0 and 1 both read column 0.
  for (int y = 0; y < image.height; y++)
    for (int x = 0; x < image.width; x++) image.pixels.push_back(picture.At(x / factor, y / factor));
  return image;
}
