#pragma once
// Writes a picture as a PNG file, without a compression library: the rows
// go unfiltered into deflate.h's stream.
#include <cstdint>
#include <vector>

#include "indexed_image.h"

enum class PngColours {
  Indexed,  // 8-bit indices and a palette of the 16 colours: small files
  Rgba,     // 8-bit red, green, blue and alpha: what Windows wants inside an .ico
};

std::vector<uint8_t> EncodePng(const IndexedImage& image, PngColours colours);
