#pragma once
// PNG and zlib write their 32-bit numbers most significant byte first.
#include <cstdint>
#include <vector>

inline void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}
