#pragma once
// Encodes a picture as a PNG file: 8 bits a sample, every row unfiltered,
// the image data compressed by zlib at its best level in one chunk. The same
// picture gives the same bytes with the same zlib.
#include <cstdint>
#include <vector>

enum class PngColourType : uint8_t {
  Rgb = 2,      // red, green and blue
  Indexed = 3,  // an index into the palette
  Rgba = 6,     // red, green, blue and alpha
};

struct PngImage {
  int32_t width = 0;
  int32_t height = 0;
  PngColourType colourType = PngColourType::Rgb;
  std::vector<uint8_t> samples;  // row-major, no filter bytes: 3, 1 or 4 bytes a pixel
  std::vector<uint8_t> palette;  // Indexed only: red, green and blue of each of 1 to 256 entries
};

// The file's bytes. Empty when the image cannot be one: no pixels, samples
// that are not width x height pixels, a palette that is missing or not
// allowed, an index past the palette's end, or zlib out of memory.
std::vector<uint8_t> EncodePng(const PngImage& image);
