/*
 * Turns the bytes of a PNG into pixels in stages: DecodePng walks the chunks and gathers the image
 * data, inflates it, has Unfilter restore the rows into png.samples, and maps those samples to
 * RGBA. Each stage relies on the checks of the one before. The first failure returns false with
 * error set, and png then keeps what was read so far. Results are appended to png's vectors, so
 * each call needs a fresh DecodedPng.
 */
#include "png_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

uint32_t BigEndian32(const uint8_t* bytes) {
  return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// Takes whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. Ties must go
// to a, then b, then c, as the format demands. For 10, 20 and 12 the estimate is 18, the distances
// are 8, 2 and 6, and b is returned.
int PaethPredictor(int a, int b, int c) {
  const int p = a + b - c, pa = abs(p - a), pb = abs(p - b), pc = abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

bool Unfilter(DecodedPng& png, const std::vector<uint8_t>& inflated, size_t bytesPerPixel, std::string& error) {
  const size_t stride = size_t(png.width) * bytesPerPixel;
  // Each row carries one filter byte before its samples: a 17 x 5 palette image must give exactly
  // 18 * 5 = 90 bytes. The indexing below depends on this.
  if (inflated.size() != (stride + 1) * size_t(png.height)) {
    error = "image data of " + std::to_string(inflated.size()) + " bytes";
    return false;
  }
  png.samples.assign(stride * size_t(png.height), 0);
  for (size_t y = 0; y < size_t(png.height); y++) {
    const uint8_t filter = inflated[y * (stride + 1)];
    png.filters.push_back(filter);
    if (filter > 4) {
      error = "filter " + std::to_string(filter);
      return false;
    }
    const uint8_t* in = &inflated[y * (stride + 1) + 1];
    uint8_t* row = &png.samples[y * stride];
    const uint8_t* above = y > 0 ? row - stride : nullptr;
    for (size_t i = 0; i < stride; i++) {
      // Predictions use bytes already restored, so rows must go from top to bottom and bytes from
      // left to right. Neighbours outside the picture count as 0.
      const int a = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
      const int b = above != nullptr ? above[i] : 0;
      const int c = above != nullptr && i >= bytesPerPixel ? above[i - bytesPerPixel] : 0;
      // Indexed by the filter number, which is at most 4 here. The sum wraps modulo 256, as the
      // format wants: 250 + 10 gives 4.
      const int predicted[] = {0, a, b, (a + b) / 2, PaethPredictor(a, b, c)};
      row[i] = uint8_t(in[i] + predicted[filter]);
    }
  }
  return true;
}

}  // namespace

// A file that can't be opened gives an empty vector, which DecodePng then refuses for its lack of
// a signature.
std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool DecodePng(const std::vector<uint8_t>& bytes, DecodedPng& png, std::string& error) {
  static const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 || !std::equal(signature, signature + 8, bytes.begin())) {
    error = "no PNG signature";
    return false;
  }
  std::vector<uint8_t> compressed;
  size_t at = 8;
  // The smallest chunk has 12 bytes: length, type and CRC, 4 each. A chunk that claims more than
  // is left ends the loop, and the check after it reports the error.
  while (at + 12 <= bytes.size()) {
    const uint32_t length = BigEndian32(&bytes[at]);
    if (at + 12 + length > bytes.size()) break;
    const std::string type(bytes.begin() + long(at + 4), bytes.begin() + long(at + 8));
    const uint8_t* data = &bytes[at + 8];
    // The CRC covers the type and the data but not the length field.
    const uLong crc = crc32(crc32(0, nullptr, 0), &bytes[at + 4], uInt(length + 4));
    if (crc != BigEndian32(data + length)) {
      error = "bad CRC in " + type;
      return false;
    }
    png.chunkTypes.push_back(type);
    if (type == "IHDR" && length == 13) {
      png.width = int32_t(BigEndian32(data));
      png.height = int32_t(BigEndian32(data + 4));
      png.colourType = data[9];
      if (data[8] != 8 || data[10] != 0 || data[11] != 0 || data[12] != 0) {
        error = "not an 8-bit, deflated, non-interlaced image";
        return false;
      }
    } else if (type == "PLTE") {
      for (uint32_t i = 0; i + 2 < length; i += 3) png.palette.push_back({data[i], data[i + 1], data[i + 2], 0xFF});
    } else if (type == "IDAT") {
      // A single zlib stream may be split over several IDAT chunks at any byte, so nothing is
      // inflated until all are joined.
      compressed.insert(compressed.end(), data, data + length);
    }
    at += 12 + length;
  }
  if (at != bytes.size() || png.chunkTypes.empty() || png.chunkTypes.back() != "IEND") {
    error = "does not end with IEND";
    return false;
  }

  size_t bytesPerPixel = 0;
  switch (png.colourType) {
    case 0: case 3: bytesPerPixel = 1; break;
    case 2: bytesPerPixel = 3; break;
    case 6: bytesPerPixel = 4; break;
    default: error = "colour type " + std::to_string(png.colourType); return false;
  }
  // One byte more than the data can take, to see that it does not go on.
  std::vector<uint8_t> inflated((size_t(png.width) * bytesPerPixel + 1) * size_t(png.height) + 1);
  // Goes in as the buffer's capacity and comes back as the number of bytes written. One byte too
  // many still fits and is refused by Unfilter; more than that makes uncompress fail.
  uLongf inflatedSize = uLongf(inflated.size());
  if (uncompress(inflated.data(), &inflatedSize, compressed.data(), uLong(compressed.size())) != Z_OK) {
    error = "image data does not inflate";
    return false;
  }
  inflated.resize(inflatedSize);
  if (!Unfilter(png, inflated, bytesPerPixel, error)) return false;

  for (size_t i = 0; i < png.samples.size(); i += bytesPerPixel) {
    const uint8_t* s = &png.samples[i];
    if (png.colourType == 3) {
      if (s[0] >= png.palette.size()) {
        error = "index " + std::to_string(s[0]) + " past the palette";
        return false;
      }
      png.pixels.push_back(png.palette[s[0]]);
    } else if (png.colourType == 0) {
      png.pixels.push_back({s[0], s[0], s[0], 0xFF});
    } else {
      png.pixels.push_back({s[0], s[1], s[2], bytesPerPixel == 4 ? s[3] : uint8_t(0xFF)});
    }
  }
  return true;
}
