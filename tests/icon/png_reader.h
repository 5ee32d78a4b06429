#pragma once
// A PNG reader for the tests, independent of the writer under test: zlib
// inflates the image data and checks nothing itself, so every chunk's CRC is
// checked against zlib's crc32. Reads 8-bit greyscale, RGB, palette and RGBA
// images, not interlaced, with any of the five row filters.
#include <cstdint>
#include <string>
#include <vector>

struct PngRgba {
  uint8_t r, g, b, a;
  bool operator==(const PngRgba& other) const {
    return r == other.r && g == other.g && b == other.b && a == other.a;
  }
};

struct DecodedPng {
  int32_t width = 0;
  int32_t height = 0;
  int colourType = -1;
  std::vector<std::string> chunkTypes;  // in file order
  std::vector<PngRgba> palette;         // as PLTE gives it, opaque
  std::vector<uint8_t> samples;         // the unfiltered rows without filter bytes
  std::vector<uint8_t> filters;         // each row's filter byte
  std::vector<PngRgba> pixels;          // row-major
  const PngRgba& At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// False with the reason in error when the bytes are not a valid PNG of that kind.
bool DecodePng(const std::vector<uint8_t>& bytes, DecodedPng& png, std::string& error);
std::vector<uint8_t> ReadWholeFile(const std::string& path);
