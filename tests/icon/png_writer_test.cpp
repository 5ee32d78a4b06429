// The PNG writer that the icon tool and the tests' harness share, read back
// by the tests' own reader: each colour type as written, the pictures it
// refuses, and a damaged file caught by its checksums.
#include "png_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "png_reader.h"

namespace {

// Also the number of samples in a pixel, as each sample is one byte.
size_t BytesPerPixel(PngColourType type) {
  return type == PngColourType::Rgb ? 3 : type == PngColourType::Rgba ? 4 : 1;
}

// Random samples; for Indexed, indices below the palette's entries.
PngImage RandomImage(int32_t width, int32_t height, PngColourType type, size_t paletteEntries, unsigned seed) {
  std::mt19937 random(seed);
  PngImage image;
  image.width = width;
  image.height = height;
  image.colourType = type;
  const size_t count = size_t(width) * size_t(height) * BytesPerPixel(type);
  // The remainder is taken for Indexed alone: the other types pass 0 palette entries, which would
  // divide by zero.
  for (size_t i = 0; i < count; i++)
    image.samples.push_back(uint8_t(type == PngColourType::Indexed ? random() % paletteEntries : random()));
  // Three bytes for each entry. With 0 entries the palette stays empty, as it must beside RGB
  // samples, which are refused with one.
  for (size_t i = 0; i < 3 * paletteEntries; i++) image.palette.push_back(uint8_t(random()));
  return image;
}

TEST(PngWriter, EachColourTypeReadsBackAsWritten) {
  struct Case {
    int32_t width, height;
    PngColourType type;
    size_t paletteEntries;
    const char* why;
  };
  const Case cases[] = {
      {1, 1, PngColourType::Rgb, 0, "the smallest"},
      {320, 240, PngColourType::Rgb, 0, "a window's picture"},
      {17, 5, PngColourType::Indexed, 16, "rows of odd length, the game's 16 colours"},
      {9, 9, PngColourType::Indexed, 1, "a palette of one"},
      {40, 30, PngColourType::Indexed, 256, "the largest palette"},
      {7, 3, PngColourType::Rgba, 0, "with alpha"},
  };
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " + c.why);
    const PngImage image = RandomImage(c.width, c.height, c.type, c.paletteEntries, seed++);
    DecodedPng png;
    std::string error;
    ASSERT_TRUE(DecodePng(EncodePng(image), png, error)) << error;
    const std::vector<std::string> chunks = c.type == PngColourType::Indexed
                                                ? std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}
                                                : std::vector<std::string>{"IHDR", "IDAT", "IEND"};
    EXPECT_EQ(png.chunkTypes, chunks);
    // The reader takes this number straight from IHDR, so the enum's values have to be the PNG
    // format's own.
    EXPECT_EQ(png.colourType, int(c.type));
    EXPECT_EQ(png.width, c.width);
    EXPECT_EQ(png.height, c.height);
    // These are the rows after unfiltering, so the comparison holds whichever filters the writer
    // chose.
    EXPECT_TRUE(png.samples == image.samples);
    // Fatal, because the loop below indexes png.palette.
    ASSERT_EQ(png.palette.size(), c.paletteEntries);
    for (size_t i = 0; i < c.paletteEntries; i++) {
      const PngRgba expected{image.palette[3 * i], image.palette[3 * i + 1], image.palette[3 * i + 2], 0xFF};
      EXPECT_TRUE(png.palette[i] == expected) << "palette entry " << i;
    }
  }
}

TEST(PngWriter, RefusesWhatNoPngHolds) {
  const PngImage good = RandomImage(4, 3, PngColourType::Indexed, 16, 7);
  // The unspoilt picture has to encode, or the refusals below would prove nothing about the faults
  // put in.
  ASSERT_FALSE(EncodePng(good).empty());
  struct Case {
    const char* why;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    void (*spoil)(PngImage&);
  };
  // Where a change would upset something else, that is adjusted too, so that the fault named is
  // the one tested: a width of 0 also drops the samples, to keep their count right. Index 16 is
  // the first past a palette of 16, and 257 entries are one more than a byte can address.
  const Case cases[] = {
      {"no width", [](PngImage& image) { image.width = 0, image.samples.clear(); }},
      {"a height below 0", [](PngImage& image) { image.height = -3; }},
      {"a sample short", [](PngImage& image) { image.samples.pop_back(); }},
      {"a sample over", [](PngImage& image) { image.samples.push_back(0); }},
      {"no palette", [](PngImage& image) { image.palette.clear(); }},
      {"a palette of 257", [](PngImage& image) { image.palette.resize(3 * 257); }},
      {"a palette entry cut short", [](PngImage& image) { image.palette.pop_back(); }},
      {"an index past the palette", [](PngImage& image) { image.samples[5] = 16; }},
      {"a palette beside colours", [](PngImage& image) {
         image.colourType = PngColourType::Rgb;
         // The 12 samples of the 4 x 3 picture become 36, the right count for RGB, which leaves
         // the palette as the only fault.
         image.samples.resize(image.samples.size() * 3);
       }},
  };
  for (const Case& c : cases) {
    // A new copy for each case, so that faults don't add up.
    PngImage image = good;
    c.spoil(image);
    EXPECT_TRUE(EncodePng(image).empty()) << c.why;
  }
}

TEST(PngWriter, ADamagedByteIsCaughtByTheChecksums) {
  std::vector<uint8_t> bytes = EncodePng(RandomImage(40, 30, PngColourType::Indexed, 16, 99));
  // Flipping a bit changes the byte whatever it held; assigning a fixed value might not.
  bytes[bytes.size() / 2] ^= 0x10;  // in the middle of the image data
  DecodedPng png;
  std::string error;
  // A CRC-32 catches any change of a single bit, so DecodePng fails while it walks the chunks,
  // before anything is inflated.
  EXPECT_FALSE(DecodePng(bytes, png, error));
  EXPECT_NE(error, "");
}

}  // namespace
