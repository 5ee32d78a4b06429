// Makes the game's icon files at build time:
//   make_icon png SIZE FILE        one size, as a 16-colour PNG
//   make_icon maskable SIZE FILE   the same for a mask of any shape
//   make_icon svg FILE             the scalable icon
//   make_icon ico FILE SIZE...     a Windows icon with a PNG of each size
//   make_icon indices SIZE FILE    one size as C++ source: the window's own icon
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
          "       make_icon indices SIZE FILE\n"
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

// The icon's palette indices as the definitions that window_icon.h declares,
// one row of the picture a line.
std::string IconIndicesSource(const IndexedImage& icon) {
  std::string source =
      "// Made by make_icon: the game's icon as the window shows it, one palette index a pixel.\n"
      "#include \"window_icon.h\"\n\n"
      "const int32_t WindowIconSize = " + std::to_string(icon.width) + ";\n"
      "const uint8_t WindowIconIndices[] = {\n";
  for (int32_t y = 0; y < icon.height; y++) {
    source += "   ";
    for (int32_t x = 0; x < icon.width; x++) {
      source += " " + std::to_string(icon.pixels[size_t(y) * size_t(icon.width) + size_t(x)]) + ",";
    }
    source += "\n";
  }
  return source + "};\n";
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
  if (args.size() == 3 && args[0] == "indices" && ReadSize(argv[2], size)) {
    const std::string source = IconIndicesSource(DrawIcon(LayOutIcon(size)));
    return WriteFile(args[2], source.data(), source.size()) ? 0 : 1;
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
