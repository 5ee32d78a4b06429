#pragma once
// Writes a Windows icon file that holds PNG images, as Windows Vista and
// later read them: one image a size, up to 256 x 256.
#include <cstdint>
#include <vector>

struct IcoImage {
  int32_t size;              // width and height, 1 to 256
  std::vector<uint8_t> png;  // a 32-bit RGBA PNG of that size
};

std::vector<uint8_t> EncodeIco(const std::vector<IcoImage>& images);
