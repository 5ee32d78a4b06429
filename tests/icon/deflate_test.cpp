// The icon tool's compressor, read back by zlib: every kind of match and
// literal, lengths and distances at the edges of their codes, and what it
// saves on the icon's own rows.
#include "deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "icon_layout.h"
#include "icon_picture.h"

namespace {

// Unpacks a whole zlib stream that should give size bytes. One byte too many comes back as a
// longer vector, which fails the caller's comparison; more than that overfills the buffer and sets
// error. On success error is left as it was, so callers pass it in empty.
std::vector<uint8_t> Inflated(const std::vector<uint8_t>& stream, size_t size, std::string& error) {
  std::vector<uint8_t> out(size + 1);  // one spare byte: a longer result shows
  uLongf length = uLongf(out.size());
  const int status = uncompress(out.data(), &length, stream.data(), uLong(stream.size()));
  if (status != Z_OK) error = "zlib: " + std::to_string(status);
  out.resize(length);
  return out;
}

struct Case {
  std::string why;
  std::vector<uint8_t> data;
  size_t rowBytes;
};

std::vector<uint8_t> Repeated(uint8_t value, size_t length) { return std::vector<uint8_t>(length, value); }

// Equal seeds give equal bytes: two calls with the same arguments make a block and its exact
// repeat, which puts matches at a chosen distance.
std::vector<uint8_t> Noise(size_t length, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> data;
  for (size_t i = 0; i < length; i++) data.push_back(uint8_t(random()));
  return data;
}

std::vector<uint8_t> Joined(std::vector<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> data;
  for (const std::vector<uint8_t>& part : parts) data.insert(data.end(), part.begin(), part.end());
  return data;
}

TEST(Deflate, ZlibReadsBackWhatWentIn) {
  const std::vector<uint8_t> row = Noise(300, 7);
  // Deflate's matches run from 3 to 258 bytes and reach back 32768 at most. Less its first
  // literal, a run of 11 leaves a match of 10, the last length without extra bits, and 12 leaves
  // 11, the first with one. 228 and 258 leave 227 and 257, the ends of one code's range; 259
  // leaves 258, which has its own code; 260 leaves 259, one more than a single match holds.
  const std::vector<Case> cases = {
      {"nothing", {}, 1},
      {"one byte", {200}, 1},
      {"noise: literals of 8 and 9 bits", Noise(5000, 1), 100},
      {"runs just long enough for a match, and one short", Joined({Repeated(1, 3), Repeated(2, 2), Repeated(3, 3)}),
       100},
      // A run is one literal and then matches of its length less one.
      {"runs at the edges of the length codes",
       Joined(
           {Repeated(0, 11), Repeated(1, 12), Repeated(2, 228), Repeated(3, 258), Repeated(4, 259), Repeated(5, 260)}),
       1000},
      {"a long run: many longest matches", Repeated(9, 100000), 512},
      {"rows as the one above, farther than any run", Joined({row, row, row, row}), row.size()},
      {"rows at the farthest distance", Joined({Noise(32768, 2), Noise(32768, 2)}), 32768},
      {"rows farther than a match may reach", Joined({Noise(32769, 3), Noise(32769, 3)}), 32769},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string error;
    EXPECT_EQ(Inflated(ZlibStreamOfRows(c.data, c.rowBytes), c.data.size(), error), c.data);
    EXPECT_EQ(error, "");
  }
}

TEST(Deflate, NoiseGrowsByAnEighthAtMost) {
  const std::vector<uint8_t> noise = Noise(20000, 4);
  // A fixed-code literal takes 9 bits at most, so 20000 bytes need no more than 22500; the 16
  // spare bytes leave room for the stream's header, end code and checksum.
  EXPECT_LE(ZlibStreamOfRows(noise, 100).size(), noise.size() * 9 / 8 + 16);
}

TEST(Deflate, TheLargestIconShrinksToAFewPerCent) {
  const IndexedImage icon = DrawIcon(LayOutIcon(512));
  std::vector<uint8_t> rows;
  for (int32_t y = 0; y < icon.height; y++) {
    // Each row starts with a 0 byte, PNG's mark for an unfiltered row, so the row length passed
    // below is the width plus one.
    rows.push_back(0);
    rows.insert(rows.end(), icon.pixels.begin() + y * icon.width, icon.pixels.begin() + (y + 1) * icon.width);
  }
  const std::vector<uint8_t> stream = ZlibStreamOfRows(rows, size_t(icon.width) + 1);
  EXPECT_LE(stream.size(), rows.size() / 20) << stream.size() << " bytes of " << rows.size();
  std::string error;
  EXPECT_EQ(Inflated(stream, rows.size(), error), rows);
}

}  // namespace
