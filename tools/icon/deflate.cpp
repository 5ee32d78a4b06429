/*
 * Walks the data once from front to back and at each position writes either the byte itself or the
 * longer of two matches, without looking ahead for a better choice. MatchLength measures the two
 * candidates, Match and Symbol turn the choice into codes, and BitWriter packs those into the
 * output vector. The writer holds back an unfinished byte, so it has to be flushed before the
 * whole-byte checksum is appended.
 */
#include "deflate.h"

#include "big_endian.h"
#include "checksums.h"

namespace {

// Deflate writes its bits from the least significant end of each byte.
class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
  void Bits(uint32_t value, int count) {
    for (int i = 0; i < count; i++) Bit((value >> i) & 1);
  }
  // A Huffman code goes most significant bit first.
  void Code(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; i--) Bit((code >> i) & 1);
  }
  void Flush() {
    // A full byte has already gone out through Bit, so flushing on a byte boundary adds nothing;
    // otherwise the unused high bits stay 0.
    if (used_ > 0) out_.push_back(byte_);
    byte_ = 0;
    used_ = 0;
  }

 private:
  void Bit(uint32_t bit) {
    byte_ = uint8_t(byte_ | bit << used_);
    if (++used_ == 8) Flush();
  }
  std::vector<uint8_t>& out_;
  uint8_t byte_ = 0;
  int used_ = 0;
};

// The fixed literal and length codes.
void Symbol(BitWriter& bits, uint32_t symbol) {
  if (symbol < 144)
    bits.Code(0x30 + symbol, 8);
  else if (symbol < 256)
    bits.Code(0x190 + symbol - 144, 9);
  else if (symbol < 280)
    bits.Code(symbol - 256, 7);
  else
    bits.Code(0xC0 + symbol - 280, 8);
}

constexpr size_t ShortestMatch = 3, LongestMatch = 258, FarthestMatch = 32768;

const uint16_t LengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t LengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t DistanceBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                 33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t DistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The code whose base is the largest not above the value.
template <size_t N>
size_t CodeOf(const uint16_t (&bases)[N], size_t value) {
  size_t code = 0;
  while (code + 1 < N && bases[code + 1] <= value) code++;
  return code;
}

void Match(BitWriter& bits, size_t length, size_t distance) {
  // A length of 20 gives code 12 (base 19), so symbol 269 and the rest 1 in 2 bits; a distance of
  // 40 gives code 10 (base 33) and the rest 7 in 4 bits.
  const size_t lengthCode = CodeOf(LengthBase, length), distanceCode = CodeOf(DistanceBase, distance);
  Symbol(bits, uint32_t(257 + lengthCode));
  bits.Bits(uint32_t(length - LengthBase[lengthCode]), LengthExtra[lengthCode]);
  bits.Code(uint32_t(distanceCode), 5);
  bits.Bits(uint32_t(distance - DistanceBase[distanceCode]), DistanceExtra[distanceCode]);
}

size_t MatchLength(const std::vector<uint8_t>& data, size_t at, size_t distance) {
  // Rejecting a distance past the start keeps the index below from wrapping; a row wider than the
  // window leaves only runs.
  if (distance == 0 || distance > at || distance > FarthestMatch) return 0;
  size_t length = 0;
  // The source may overlap the match: of five equal bytes the first is a literal and the other
  // four copy at distance 1.
  while (length < LongestMatch && at + length < data.size() && data[at + length] == data[at + length - distance])
    length++;
  return length;
}

}  // namespace

std::vector<uint8_t> ZlibStreamOfRows(const std::vector<uint8_t>& data, size_t rowBytes) {
  std::vector<uint8_t> stream = {0x78, 0x01};  // deflate, 32 KiB window; header check bits
  BitWriter bits(stream);
  bits.Bits(1, 1);  // BFINAL: the only block
  bits.Bits(1, 2);  // BTYPE 01: the fixed codes
  for (size_t at = 0; at < data.size();) {
    const size_t run = MatchLength(data, at, 1), above = MatchLength(data, at, rowBytes);
    // A tie goes to the run, whose distance code needs no extra bits.
    const size_t length = run >= above ? run : above;
    if (length >= ShortestMatch) {
      Match(bits, length, run >= above ? 1 : rowBytes);
      at += length;
    } else {
      Symbol(bits, data[at++]);
    }
  }
  Symbol(bits, 256);  // the end of the block
  bits.Flush();
  PutBigEndian32(stream, Adler32(data.data(), data.size()));
  return stream;
}
