/*
 * Compares two pictures pixel by pixel and, when they differ, builds a message and writes the
 * pictures that show how. One pass over the pixels counts the differences, grows the box around
 * them, notes the first few colours and paints the difference picture. Pictures of unequal size
 * skip that pass, so they get no difference picture.
 */
#include "picture_report.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include "png_writer.h"

namespace {

std::string Colour(const Rgb& c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

}  // namespace

bool WritePng(const std::string& path, const RgbImage& image) {
  PngImage png;
  png.width = image.width;
  png.height = image.height;
  png.colourType = PngColourType::Rgb;
  png.samples.reserve(image.pixels.size() * 3);
  for (const Rgb& p : image.pixels) png.samples.insert(png.samples.end(), {p.r, p.g, p.b});
  const std::vector<uint8_t> file = EncodePng(png);
  if (file.empty()) return false;
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  // The result of the write is kept so that the file is closed even after a short one. fclose
  // counts too, since buffered bytes may fail only when they are flushed there.
  const bool whole = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  return std::fclose(out) == 0 && whole;
}

std::string PictureDifference(const std::string& folder, const std::string& name, const RgbImage& actual,
                              const RgbImage& expected) {
  std::ostringstream message;
  int differing = 0;
  int left = 0, top = 0, right = -1, bottom = -1;
  // Starts as a copy of the actual picture, so each pixel can be dimmed or painted red in place.
  RgbImage diff = actual;
  if (actual.width != expected.width || actual.height != expected.height) {
    message << "the window shows " << actual.width << " x " << actual.height << " pixels, not "
            << expected.width << " x " << expected.height << "; ";
    diff = RgbImage{};
  } else {
    std::ostringstream first;
    for (int y = 0; y < actual.height; ++y) {
      for (int x = 0; x < actual.width; ++x) {
        Rgb& d = diff.pixels[size_t(y) * size_t(actual.width) + size_t(x)];
        if (actual.At(x, y) == expected.At(x, y)) {
          // A quarter of each channel: 200 becomes 50.
          d = {uint8_t(d.r / 4), uint8_t(d.g / 4), uint8_t(d.b / 4)};
          continue;
        }
        d = {255, 0, 0};
        // The first difference sets the box to that one pixel; later ones widen it. Differences at
        // (3, 5) and (1, 7) give x 1 to 3, y 5 to 7.
        if (differing == 0) left = right = x, top = bottom = y;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        if (differing++ < 5)
          first << " (" << x << ", " << y << ") is " << Colour(actual.At(x, y)) << " not "
                << Colour(expected.At(x, y)) << ";";
      }
    }
    if (differing == 0) return "";
    message << differing << " pixels differ, all within x " << left << " to " << right << ", y " << top
            << " to " << bottom << ":" << first.str() << " ";
  }
  std::error_code ignored;
  // A failure here is not reported by itself; it shows when WritePng can't open its files.
  std::filesystem::create_directories(folder, ignored);
  const std::string base = folder + "/" + name;
  message << "pictures:";
  for (const auto& [suffix, image] : {std::pair<const char*, const RgbImage&>{".actual.png", actual},
                                      {".expected.png", expected}, {".diff.png", diff}}) {
    if (image.width == 0) continue;
    const std::string path = base + suffix;
    message << " " << (WritePng(path, image) ? path : "(could not write " + path + ")");
  }
  return message.str();
}
