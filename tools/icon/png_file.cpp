#include "png_file.h"

#include <string>

#include "big_endian.h"
#include "checksums.h"
#include "deflate.h"
#include "ega_palette.h"

namespace {

void PutChunk(std::vector<uint8_t>& out, const char type[5], const std::vector<uint8_t>& data) {
  PutBigEndian32(out, uint32_t(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers the chunk's type and data, not its length.
  PutBigEndian32(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

// Each row starts with its filter byte: 0, no filter.
std::vector<uint8_t> FilteredRows(const IndexedImage& image, PngColours colours) {
  std::vector<uint8_t> rows;
  for (int32_t y = 0; y < image.height; y++) {
    rows.push_back(0);
    for (int32_t x = 0; x < image.width; x++) {
      const uint8_t index = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
      if (colours == PngColours::Indexed) {
        rows.push_back(index);
      } else {
        const EgaColour& colour = EgaColours[index & 15];
        rows.insert(rows.end(), {colour.r, colour.g, colour.b, 0xFF});
      }
    }
  }
  return rows;
}

}  // namespace

std::vector<uint8_t> EncodePng(const IndexedImage& image, PngColours colours) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

  std::vector<uint8_t> header;
  PutBigEndian32(header, uint32_t(image.width));
  PutBigEndian32(header, uint32_t(image.height));
  header.push_back(8);                                        // bits a sample
  header.push_back(colours == PngColours::Indexed ? 3 : 6);  // colour type
  header.insert(header.end(), {0, 0, 0});                    // deflate, adaptive filters, no interlace
  PutChunk(png, "IHDR", header);

  if (colours == PngColours::Indexed) {
    std::vector<uint8_t> palette;
    for (const EgaColour& colour : EgaColours) palette.insert(palette.end(), {colour.r, colour.g, colour.b});
    PutChunk(png, "PLTE", palette);
  }
  const size_t rowBytes = 1 + size_t(image.width) * (colours == PngColours::Indexed ? 1 : 4);
  PutChunk(png, "IDAT", ZlibStreamOfRows(FilteredRows(image, colours), rowBytes));
  PutChunk(png, "IEND", {});
  return png;
}
