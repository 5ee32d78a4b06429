#pragma once
// A picture in the game's 16 colours: one palette index (EgaColours) a pixel.
#include <cstdint>
#include <vector>

struct IndexedImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // row-major, width * height indices below 16
};
