// The PNG checksums: published check values, and zlib's own results over
// lengths about the points where Adler-32 reduces its sums.
#include "checksums.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

const uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

// The expected results stand side by side so that one input text checks both checksums. For the
// empty text they are the start values themselves, 0 for CRC-32 and 1 for Adler-32.
struct CheckValue {
  std::string text;
  uint32_t crc32, adler32;
};

TEST(Checksums, GiveThePublishedCheckValues) {
  const CheckValue cases[] = {
      {"", 0x00000000, 0x00000001},
      {"123456789", 0xCBF43926, 0x091E01DE},
      {"Wikipedia", 0xADAAC02E, 0x11E60398},
  };
  for (const CheckValue& c : cases) {
    EXPECT_EQ(Crc32(Bytes(c.text), c.text.size()), c.crc32) << c.text;
    EXPECT_EQ(Adler32(Bytes(c.text), c.text.size()), c.adler32) << c.text;
  }
}

// All bytes 0xFF make Adler-32's sums grow fastest: the reduction must come in time.
TEST(Checksums, AgreeWithZlibOnLongAndShortRuns) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (const bool allOnes : {true, false}) {
    // 5552 is the most 0xFF bytes that 32-bit Adler sums can take before they must be reduced
    // modulo 65521, hence the lengths one below and one above it.
    for (const size_t length : {size_t(1), size_t(5551), size_t(5552), size_t(5553), size_t(65536), size_t(300000)}) {
      std::vector<uint8_t> data(length);
      for (uint8_t& byte : data) byte = allOnes ? 0xFF : uint8_t(random());
      EXPECT_EQ(Crc32(data.data(), length), crc32(0, data.data(), uInt(length))) << length;
      EXPECT_EQ(Adler32(data.data(), length), adler32(1, data.data(), uInt(length))) << length;
    }
  }
}

TEST(Checksums, GoOnFromAnEarlierValueAsOverTheWhole) {
  std::vector<uint8_t> data(20000);
  std::mt19937 random(11);
  for (uint8_t& byte : data) byte = uint8_t(random());
  // Splits 0 and data.size() leave one part empty: going on over no bytes must hand back the
  // earlier value unchanged.
  for (const size_t split : {size_t(0), size_t(1), size_t(5552), size_t(12345), data.size()}) {
    const uint32_t crc = Crc32(data.data() + split, data.size() - split, Crc32(data.data(), split));
    const uint32_t adler = Adler32(data.data() + split, data.size() - split, Adler32(data.data(), split));
    EXPECT_EQ(crc, Crc32(data.data(), data.size())) << split;
    EXPECT_EQ(adler, Adler32(data.data(), data.size())) << split;
  }
}

}  // namespace
