/*
 * Writes the header, one directory entry for each image and then the PNG files themselves, copied
 * in unchanged and in the order of the images given.
 */
#include "ico_file.h"

namespace {

void PutLittleEndian16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void PutLittleEndian32(std::vector<uint8_t>& out, uint32_t value) {
  PutLittleEndian16(out, value & 0xFFFF);
  PutLittleEndian16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeIco(const std::vector<IcoImage>& images) {
  constexpr uint32_t HeaderBytes = 6, EntryBytes = 16;
  std::vector<uint8_t> ico;
  PutLittleEndian16(ico, 0);  // reserved
  PutLittleEndian16(ico, 1);  // an icon, not a cursor
  PutLittleEndian16(ico, uint32_t(images.size()));

  // Offsets count from the start of the file: with two images the first PNG is at 6 + 2 * 16 = 38,
  // and if it has 100 bytes the second is at 138. The last loop must therefore keep this order.
  uint32_t offset = HeaderBytes + EntryBytes * uint32_t(images.size());
  for (const IcoImage& image : images) {
    const uint8_t side = image.size >= 256 ? 0 : uint8_t(image.size);  // 0 stands for 256
    ico.insert(ico.end(), {side, side, 0, 0});  // no palette; reserved
    PutLittleEndian16(ico, 1);                  // colour planes
    PutLittleEndian16(ico, 32);                 // bits a pixel
    PutLittleEndian32(ico, uint32_t(image.png.size()));
    PutLittleEndian32(ico, offset);
    offset += uint32_t(image.png.size());
  }
  for (const IcoImage& image : images) ico.insert(ico.end(), image.png.begin(), image.png.end());
  return ico;
}
