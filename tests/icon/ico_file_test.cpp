// The Windows icon file: its header and directory as Windows reads them, and
// each image's bytes where its entry says.
#include "ico_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

uint32_t LittleEndian(const std::vector<uint8_t>& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; i--) value = value << 8 | bytes[at + size_t(i)];
  return value;
}

TEST(IcoFile, DirectoryNamesEachImageWhereItLies) {
  // Stand-ins for PNG data of different lengths: the file only carries them.
  const std::vector<IcoImage> images = {
      {16, std::vector<uint8_t>(40, 0xA1)},
      {48, std::vector<uint8_t>(3, 0xB2)},
      {255, std::vector<uint8_t>(1000, 0xC3)},
      {256, std::vector<uint8_t>(70000, 0xD4)},
  };
  const std::vector<uint8_t> ico = EncodeIco(images);
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(LittleEndian(ico, 0, 2), 0u);  // reserved
  EXPECT_EQ(LittleEndian(ico, 2, 2), 1u);  // an icon
  ASSERT_EQ(LittleEndian(ico, 4, 2), images.size());

  size_t expectedOffset = 6 + 16 * images.size();
  for (size_t i = 0; i < images.size(); i++) {
    SCOPED_TRACE("image " + std::to_string(i));
    const size_t entry = 6 + 16 * i;
    const uint32_t side = images[i].size == 256 ? 0 : uint32_t(images[i].size);  // 0 means 256
    EXPECT_EQ(ico[entry], side);
    EXPECT_EQ(ico[entry + 1], side);
    EXPECT_EQ(ico[entry + 2], 0u);                   // no palette
    EXPECT_EQ(ico[entry + 3], 0u);                   // reserved
    EXPECT_EQ(LittleEndian(ico, entry + 4, 2), 1u);  // planes
    EXPECT_EQ(LittleEndian(ico, entry + 6, 2), 32u);
    const uint32_t length = LittleEndian(ico, entry + 8, 4);
    const uint32_t offset = LittleEndian(ico, entry + 12, 4);
    EXPECT_EQ(length, images[i].png.size());
    // One after the other, with nothing between or over them.
    EXPECT_EQ(offset, expectedOffset);
    ASSERT_LE(size_t(offset) + length, ico.size());
    EXPECT_EQ(std::vector<uint8_t>(ico.begin() + offset, ico.begin() + offset + length), images[i].png);
    expectedOffset = size_t(offset) + length;
  }
  EXPECT_EQ(ico.size(), expectedOffset);
}

}  // namespace
