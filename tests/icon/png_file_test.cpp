// The icon tool's pictures in the game's 16 colours as PNG files, read back by
// the tests' own reader: the size, the palette, and each pixel's colour.
#include "png_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ega_palette.h"
#include "png_reader.h"

namespace {

// The same seed gives the same picture everywhere, as the C++ standard fixes what mt19937 returns;
// a standard distribution's results could differ between libraries. The remainder keeps each index
// within the 16 colours.
IndexedImage RandomImage(int32_t width, int32_t height, unsigned seed) {
  std::mt19937 random(seed);
  IndexedImage image;
  image.width = width;
  image.height = height;
  for (int32_t i = 0; i < width * height; i++) image.pixels.push_back(uint8_t(random() % 16));
  return image;
}

struct Case {
  int32_t width, height;
  PngColours colours;
  const char* why;
};

TEST(PngFile, ReadsBackAsTheSamePictureInTheGamesColours) {
  // Deflate matches reach back 32768 bytes at most, and a row of 40000 pixels takes 40001 bytes
  // with its filter byte.
  const Case cases[] = {
      {1, 1, PngColours::Indexed, "the smallest"},
      {1, 1, PngColours::Rgba, "the smallest"},
      {17, 5, PngColours::Indexed, "rows of odd length"},
      {40000, 2, PngColours::Indexed, "rows farther apart than a match may reach back"},
      {512, 512, PngColours::Indexed, "the largest icon"},
      {256, 256, PngColours::Rgba, "the largest icon in a Windows icon"},
  };
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " + c.why);
    const IndexedImage image = RandomImage(c.width, c.height, seed++);
    DecodedPng png;
    std::string error;
    ASSERT_TRUE(DecodePng(EncodePng(image, c.colours), png, error)) << error;

    const bool indexed = c.colours == PngColours::Indexed;
    const std::vector<std::string> chunks =
        indexed ? std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}
                : std::vector<std::string>{"IHDR", "IDAT", "IEND"};
    EXPECT_EQ(png.chunkTypes, chunks);
    EXPECT_EQ(png.colourType, indexed ? 3 : 6);
    // Fatal, because the loop below indexes png.pixels by the image's own count.
    ASSERT_EQ(png.width, c.width);
    ASSERT_EQ(png.height, c.height);
    if (indexed) {
      EXPECT_EQ(png.palette.size(), 16u);
    }
    for (size_t i = 0; i < image.pixels.size(); i++) {
      // The expected colour comes from the game's table, not from png.palette, so a palette
      // written in the wrong order fails even though the indices are right.
      const EgaColour& colour = EgaColours[image.pixels[i]];
      const PngRgba expected{colour.r, colour.g, colour.b, 0xFF};
      ASSERT_TRUE(png.pixels[i] == expected) << "pixel " << i;
    }
  }
}

}  // namespace
