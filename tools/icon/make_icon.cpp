// Makes the game's icon files at build time:
//   make_icon png SIZE FILE        one size, as a 16-colour PNG
//   make_icon maskable SIZE FILE   the same for a mask of any shape
//   make_icon svg FILE             the scalable icon
//   make_icon ico FILE SIZE...     a Windows icon with a PNG of each size
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ico_file.h"
#include "icon_layout.h"
#include "icon_picture.h"
#include "png_file.h"

namespace {

constexpr int32_t SmallestSize = 16, LargestSize = 512;
constexpr int32_t LargestIcoSize = 256;  // the largest that an .ico's entry can name
constexpr int32_t SvgSize = 256;  // its user units: the geometry of the largest picture

int Usage() {
  fprintf(stderr,
          "usage: make_icon png SIZE FILE\n"
          "       make_icon maskable SIZE FILE\n"
          "       make_icon svg FILE\n"
          "       make_icon ico FILE SIZE...\n"
          "SIZE: %d to %d pixels; %d up for maskable, %d at most in an ico\n",
          SmallestSize, LargestSize, SmallestMaskableIcon, LargestIcoSize);
  return 2;
}

bool ReadSize(const char* text, int32_t& size, int32_t smallest = SmallestSize, int32_t largest = LargestSize) {
  char* end = nullptr;
  const long value = strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || value < smallest || value > largest) return false;
  size = int32_t(value);
  return true;
}

bool WriteFile(const std::string& path, const void* bytes, size_t count) {
  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr) {
    perror(path.c_str());
    return false;
  }
  const bool written = fwrite(bytes, 1, count, file) == count;
  if (fclose(file) != 0 || !written) {
    perror(path.c_str());
    return false;
  }
  return true;
}

std::vector<uint8_t> IconPng(const IconLayout& layout, PngColours colours) {
  return EncodePng(DrawIcon(layout), colours);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  int32_t size = 0;
  if (args.size() == 3 && args[0] == "png" && ReadSize(argv[2], size)) {
    const std::vector<uint8_t> png = IconPng(LayOutIcon(size), PngColours::Indexed);
    return WriteFile(args[2], png.data(), png.size()) ? 0 : 1;
  }
  if (args.size() == 3 && args[0] == "maskable" && ReadSize(argv[2], size, SmallestMaskableIcon)) {
    const std::vector<uint8_t> png = IconPng(LayOutMaskableIcon(size), PngColours::Indexed);
    return WriteFile(args[2], png.data(), png.size()) ? 0 : 1;
  }
  if (args.size() == 2 && args[0] == "svg") {
    const std::string svg = IconSvg(LayOutIcon(SvgSize));
    return WriteFile(args[1], svg.data(), svg.size()) ? 0 : 1;
  }
  if (args.size() >= 3 && args[0] == "ico") {
    std::vector<IcoImage> images;
    for (size_t i = 2; i < args.size(); i++) {
      if (!ReadSize(argv[i + 1], size, SmallestSize, LargestIcoSize)) return Usage();
      images.push_back(IcoImage{size, IconPng(LayOutIcon(size), PngColours::Rgba)});
    }
    const std::vector<uint8_t> ico = EncodeIco(images);
    return WriteFile(args[1], ico.data(), ico.size()) ? 0 : 1;
  }
  return Usage();
}
