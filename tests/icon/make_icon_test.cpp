// The icon tool as the build runs it: each kind of file it writes, read back,
// and the arguments it refuses.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "png_reader.h"

namespace {

// Each test gets a new folder of its own under /tmp and runs the tool as a child process that
// writes into it. Tests running at the same time therefore never meet in one file, and a test may
// check that the folder stayed empty.
class MakeIcon : public testing::Test {
 protected:
  MakeIcon() {
    char pattern[] = "/tmp/make_icon_test.XXXXXX";
    // mkdtemp writes the finished name over the X's, so pattern has to be a writable array. A
    // fatal assertion can't be used in a constructor: a failure leaves dir_ empty instead, and
    // each test asserts on that before it runs the tool.
    dir_ = mkdtemp(pattern) != nullptr ? pattern : "";
  }
  ~MakeIcon() override {
    // With an error_code, remove_all reports a filesystem failure without throwing; an exception
    // leaving a destructor would end the whole test program.
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  ChildResult Run(const std::vector<std::string>& arguments) {
    ChildSpec launch;
    launch.program = MAKE_ICON;
    launch.arguments = arguments;
    return RunChild(launch, 10000);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
};

// Works from the last byte down to the first, so the byte at `at` ends up lowest: 00 01 gives
// 0x0100, which is 256. A count above 4 would shift bytes out of the value, and the caller must
// have checked that the bytes are there.
uint32_t LittleEndian(const std::vector<uint8_t>& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; i--) value = value << 8 | bytes[at + size_t(i)];
  return value;
}

// A failed ASSERT returns from this function only: the test is marked as failed, but its caller
// goes on.
void ExpectIconPng(const std::vector<uint8_t>& bytes, int32_t size, int colourType) {
  DecodedPng png;
  std::string error;
  ASSERT_TRUE(DecodePng(bytes, png, error)) << error;
  EXPECT_EQ(png.width, size);
  EXPECT_EQ(png.height, size);
  EXPECT_EQ(png.colourType, colourType);
  // Counts pure, opaque white only, so a picture that is all black or transparent fails even when
  // its header is right.
  int white = 0;
  for (const PngRgba& pixel : png.pixels) white += pixel == PngRgba{255, 255, 255, 255} ? 1 : 0;
  EXPECT_GT(white, 0);
}

TEST_F(MakeIcon, WritesEachInstalledSizeAsA16ColourPng) {
  ASSERT_NE(dir_, "");
  for (const int32_t size : {16, 24, 32, 48, 64, 128, 192, 256, 512}) {
    SCOPED_TRACE(size);
    const std::string path = Path(std::to_string(size) + ".png");
    const ChildResult result = Run({"png", std::to_string(size), path});
    ASSERT_TRUE(result.exited && result.exitStatus == 0) << Describe(result);
    ExpectIconPng(ReadWholeFile(path), size, 3);
  }
}

// For a mask of any shape, as a web app's manifest offers it: the picture
// kept to the central circle.
TEST_F(MakeIcon, WritesAMaskableIcon) {
  ASSERT_NE(dir_, "");
  for (const int32_t size : {48, 512}) {
    SCOPED_TRACE(size);
    const std::string path = Path("maskable-" + std::to_string(size) + ".png");
    const ChildResult result = Run({"maskable", std::to_string(size), path});
    ASSERT_TRUE(result.exited && result.exitStatus == 0) << Describe(result);
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    ExpectIconPng(bytes, size, 3);
    // Decoded again because ExpectIconPng keeps its picture to itself.
    DecodedPng png;
    std::string error;
    ASSERT_TRUE(DecodePng(bytes, png, error)) << error;
    // White only within the central circle of 80 % of the width.
    int outside = 0;
    // Measured at pixel centres, hence the 0.5. At size 48 the radius is 19.2 about (24, 24):
    // pixel (4, 24) lies about 19.51 away and must not be white, while (5, 24), at about 18.51,
    // may be.
    for (int32_t y = 0; y < size; y++)
      for (int32_t x = 0; x < size; x++)
        if (png.At(x, y) == PngRgba{255, 255, 255, 255} &&
            std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) > 0.4 * size)
          outside++;
    EXPECT_EQ(outside, 0);
  }
}

TEST_F(MakeIcon, WritesAWindowsIconOfRgbaPngs) {
  ASSERT_NE(dir_, "");
  const std::vector<int32_t> sizes = {16, 32, 48, 256};
  const ChildResult result = Run({"ico", Path("fiveinarow.ico"), "16", "32", "48", "256"});
  ASSERT_TRUE(result.exited && result.exitStatus == 0) << Describe(result);
  const std::vector<uint8_t> ico = ReadWholeFile(Path("fiveinarow.ico"));
  // A header of 6 bytes and 16 bytes for each entry: 70 bytes for four sizes, which must be
  // present before the entries are read.
  ASSERT_GE(ico.size(), 6 + 16 * sizes.size());
  ASSERT_EQ(LittleEndian(ico, 4, 2), sizes.size());
  for (size_t i = 0; i < sizes.size(); i++) {
    SCOPED_TRACE(sizes[i]);
    const size_t entry = 6 + 16 * i;
    // The offset counts from the start of the file. The entry for sizes[1] starts at 22, so its
    // length is read at 30 and its offset at 34.
    const uint32_t length = LittleEndian(ico, entry + 8, 4), offset = LittleEndian(ico, entry + 12, 4);
    ASSERT_LE(size_t(offset) + length, ico.size());
    ExpectIconPng(std::vector<uint8_t>(ico.begin() + offset, ico.begin() + offset + length), sizes[i], 6);
  }
}

TEST_F(MakeIcon, WritesAnSvgDocument) {
  ASSERT_NE(dir_, "");
  const ChildResult result = Run({"svg", Path("fiveinarow.svg")});
  ASSERT_TRUE(result.exited && result.exitStatus == 0) << Describe(result);
  const std::vector<uint8_t> bytes = ReadWholeFile(Path("fiveinarow.svg"));
  const std::string svg(bytes.begin(), bytes.end());
  // rfind from position 0 can match only at the very start, so this is a test for a prefix.
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST_F(MakeIcon, RefusesWhatItCannotMake) {
  ASSERT_NE(dir_, "");
  // Sizes 15 and 513 are one step outside the 16 and 512 that the tests above have written as
  // PNGs, and 47 is one below the smallest maskable icon there.
  const std::vector<std::vector<std::string>> refused = {
      {},
      {"png"},
      {"png", "15", Path("small.png")},
      {"png", "513", Path("large.png")},
      {"maskable", "47", Path("small.png")},
      {"maskable", "513", Path("large.png")},
      {"maskable", "64"},
      {"png", "3x", Path("word.png")},
      {"png", "", Path("empty.png")},
      {"png", "32", Path("a.png"), "extra"},
      {"svg"},
      {"ico", Path("none.ico")},
      {"ico", Path("bad.ico"), "16", "1000"},
      {"ico", Path("large.ico"), "16", "512"},  // an .ico names 256 at most
      {"indices", "64"},
      {"indices", "8", Path("small.cpp")},
      {"bmp", "32", Path("a.bmp")},
  };
  for (const std::vector<std::string>& arguments : refused) {
    std::string shown;
    for (const std::string& argument : arguments) shown += " " + argument;
    const ChildResult result = Run(arguments);
    // Status 2 with the usage text marks a refused command line; a failed write ends with 1, as
    // the next test expects.
    EXPECT_TRUE(result.exited && result.exitStatus == 2) << shown << ": " << Describe(result);
    EXPECT_NE(result.standardError.find("usage:"), std::string::npos) << shown;
  }
  // Nothing was written for any of them.
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(MakeIcon, SaysSoWhenItCannotWrite) {
  ASSERT_NE(dir_, "");
  // The arguments are valid and only the folder is absent. This fails for root too, which a folder
  // without write permission would not.
  const ChildResult result = Run({"png", "16", Path("no-such-folder/icon.png")});
  EXPECT_TRUE(result.exited && result.exitStatus == 1) << Describe(result);
  EXPECT_NE(result.standardError.find("no-such-folder"), std::string::npos);
}

}  // namespace
