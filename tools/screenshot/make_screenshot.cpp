// Makes a screenshot of the game for the web app's manifest at build time:
//   make_screenshot WIDTH HEIGHT FILE
// the game's first picture enlarged by the largest whole factor that fits,
// centred on black, as a 16-colour PNG.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "picture_screen.h"
#include "png_file.h"

namespace {

// What browsers take as a screenshot: 320 to 3840 pixels a side.
constexpr long SmallestSide = 320, LargestSide = 3840;

bool ReadSide(const char* text, int32_t& side) {
  char* end = nullptr;
  const long value = strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || value < SmallestSide || value > LargestSide) return false;
  side = int32_t(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  IndexedImage image;
  if (argc != 4 || !ReadSide(argv[1], image.width) || !ReadSide(argv[2], image.height) ||
      image.width < ScreenWidth || image.height < ScreenHeight) {
    fprintf(stderr, "usage: make_screenshot WIDTH HEIGHT FILE (%d x %d up to %ld x %ld)\n", ScreenWidth,
            ScreenHeight, LargestSide, LargestSide);
    return 2;
  }
  const Canvas& picture = FirstPicture();
  const int32_t factor = std::min(image.width / ScreenWidth, image.height / ScreenHeight);
  const int32_t left = (image.width - ScreenWidth * factor) / 2;
  const int32_t top = (image.height - ScreenHeight * factor) / 2;
  image.pixels.assign(size_t(image.width) * size_t(image.height), ColourBlack);
  for (int32_t y = 0; y < ScreenHeight * factor; y++)
    for (int32_t x = 0; x < ScreenWidth * factor; x++)
      image.pixels[size_t(top + y) * size_t(image.width) + size_t(left + x)] =
          picture.pixels[(y / factor) * ScreenWidth + x / factor];
  const std::vector<uint8_t> png = EncodePng(image, PngColours::Indexed);
  FILE* file = fopen(argv[3], "wb");
  if (file == nullptr) {
    perror(argv[3]);
    return 1;
  }
  const bool written = fwrite(png.data(), 1, png.size(), file) == png.size();
  if (fclose(file) != 0 || !written) {
    perror(argv[3]);
    return 1;
  }
  return 0;
}
