#include "checksums.h"

#include <array>

namespace {

std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; n++) {
    uint32_t c = n;
    for (int bit = 0; bit < 8; bit++) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

}  // namespace

uint32_t Crc32(const uint8_t* bytes, size_t count, uint32_t crc) {
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  uint32_t c = crc ^ 0xFFFFFFFFu;
  for (size_t i = 0; i < count; i++) c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const uint8_t* bytes, size_t count, uint32_t adler) {
  constexpr uint32_t Modulus = 65521;
  // 5552 bytes is the most that the sums can take before they could overflow
  // 32 bits, so the costly remainder is taken once per run of that many.
  constexpr size_t Run = 5552;
  uint32_t a = adler & 0xFFFF, b = adler >> 16;
  while (count > 0) {
    const size_t run = count < Run ? count : Run;
    for (size_t i = 0; i < run; i++) {
      a += bytes[i];
      b += a;
    }
    a %= Modulus;
    b %= Modulus;
    bytes += run;
    count -= run;
  }
  return (b << 16) | a;
}
