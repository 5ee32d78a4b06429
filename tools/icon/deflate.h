#pragma once
// Compresses a picture's rows into a zlib stream, without a compression
// library: one deflate block with the fixed Huffman codes, whose matches
// repeat the byte before (a run along a row) or the bytes one row above (a
// row like the one before it). An icon of a few runs a row shrinks to a few
// per cent of its size; noise grows by an eighth at most.
#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<uint8_t> ZlibStreamOfRows(const std::vector<uint8_t>& data, size_t rowBytes);
