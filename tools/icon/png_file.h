#pragma once
// A picture in the game's 16 colours as a PNG file (png_writer.h).
#include <cstdint>
#include <vector>

#include "indexed_image.h"

enum class PngColours {
  Indexed,  // 8-bit indices and a palette of the 16 colours: small files
  Rgba,     // 8-bit red, green, blue and alpha: what Windows wants inside an .ico
};

// The file's bytes; empty when the writer refuses the picture.
std::vector<uint8_t> EncodePng(const IndexedImage& image, PngColours colours);
