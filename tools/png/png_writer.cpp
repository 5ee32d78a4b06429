/*
 * Checks the picture, prefixes its rows with filter bytes, compresses them and wraps the result in
 * chunks behind the PNG signature. Everything is built in memory, and a picture that fails the
 * check or the compression yields an empty vector before any chunk is written. PutChunk adds the
 * length and the CRC, so its caller passes only a type and its data.
 */
#include "png_writer.h"

#include <zlib.h>

namespace {

// PNG writes its 32-bit numbers most significant byte first.
void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char type[5], const std::vector<uint8_t>& data) {
  PutBigEndian32(out, uint32_t(data.size()));
  // Remembers where the type begins, since out may already hold earlier chunks that the CRC must
  // leave out.
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers the chunk's type and data, not its length.
  PutBigEndian32(out, uint32_t(crc32(0, out.data() + typeAt, uInt(out.size() - typeAt))));
}

size_t BytesPerPixel(PngColourType type) {
  switch (type) {
    case PngColourType::Rgb: return 3;
    case PngColourType::Indexed: return 1;
    case PngColourType::Rgba: return 4;
  }
  // Reached only by a value outside the enum; Encodable takes the 0 as a refusal.
  return 0;
}

bool Encodable(const PngImage& image, size_t bytesPerPixel) {
  if (image.width <= 0 || image.height <= 0 || bytesPerPixel == 0) return false;
  // Below 2^62 pixels, so this cannot overflow.
  if (image.samples.size() != size_t(image.width) * size_t(image.height) * bytesPerPixel) return false;
  const bool indexed = image.colourType == PngColourType::Indexed;
  const size_t entries = image.palette.size() / 3;
  // A palette given with Rgb or Rgba refuses the picture rather than being dropped.
  if (!indexed) return image.palette.empty();
  if (image.palette.size() % 3 != 0 || entries < 1 || entries > 256) return false;
  for (const uint8_t index : image.samples) {
    if (index >= entries) return false;
  }
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const PngImage& image) {
  const size_t bytesPerPixel = BytesPerPixel(image.colourType);
  if (!Encodable(image, bytesPerPixel)) return {};

  const size_t rowBytes = size_t(image.width) * bytesPerPixel;
  std::vector<uint8_t> rows;  // each row: its filter byte, 0 (none), then its samples
  rows.reserve((1 + rowBytes) * size_t(image.height));
  for (size_t y = 0; y < size_t(image.height); y++) {
    rows.push_back(0);
    rows.insert(rows.end(), image.samples.begin() + ptrdiff_t(y * rowBytes),
                image.samples.begin() + ptrdiff_t((y + 1) * rowBytes));
  }
  // compressBound gives the worst case, so the output has room; compress2 then replaces packedSize
  // with the bytes really used, to which the buffer is cut.
  uLongf packedSize = compressBound(uLong(rows.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), uLong(rows.size()), Z_BEST_COMPRESSION) != Z_OK) return {};
  packed.resize(packedSize);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian32(header, uint32_t(image.width));
  PutBigEndian32(header, uint32_t(image.height));
  header.push_back(8);  // bits a sample
  header.push_back(uint8_t(image.colourType));
  header.insert(header.end(), {0, 0, 0});  // deflate, adaptive filters, no interlace
  PutChunk(png, "IHDR", header);
  // PNG requires the palette before the image data.
  if (image.colourType == PngColourType::Indexed) PutChunk(png, "PLTE", image.palette);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}
