#pragma once
// The two checksums a PNG file carries: CRC-32 over each chunk, and Adler-32
// over the uncompressed image inside the zlib stream.
#include <cstddef>
#include <cstdint>

// Continues a CRC-32 (the polynomial of zlib and PNG) from an earlier value;
// start from 0.
uint32_t Crc32(const uint8_t* bytes, size_t count, uint32_t crc = 0);
// Continues an Adler-32 from an earlier value; start from 1.
uint32_t Adler32(const uint8_t* bytes, size_t count, uint32_t adler = 1);
