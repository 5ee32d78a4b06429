// The scalable icon shows what the raster picture of its layout shows:
// rendered by librsvg's rsvg-convert at the size of its own units, it differs
// from the raster only along the edges of the figures, where it is anti-aliased.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "canvas.h"
#include "child_process.h"
#include "icon_layout.h"
#include "icon_picture.h"
#include "png_reader.h"

namespace {

TEST(IconSvg, RendersAsTheRasterPictureOfTheSameSize) {
  char pattern[] = "/tmp/icon_svg_test.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern, svgPath = dir + "/icon.svg", pngPath = dir + "/icon.png";
  for (const int32_t size : {256, 64, 48}) {
    SCOPED_TRACE(size);
    const IconLayout layout = LayOutIcon(size);
    std::ofstream(svgPath) << IconSvg(layout);
    ChildSpec render;
    render.program = "rsvg-convert";
    render.arguments = {"--width", std::to_string(size), "--height", std::to_string(size), "--output", pngPath,
                        svgPath};
    const ChildResult result = RunChild(render, 30000);
    ASSERT_TRUE(result.exited && result.exitStatus == 0) << Describe(result);

    DecodedPng rendered;
    std::string error;
    ASSERT_TRUE(DecodePng(ReadWholeFile(pngPath), rendered, error)) << error;
    ASSERT_EQ(rendered.width, size);
    ASSERT_EQ(rendered.height, size);
    const IndexedImage raster = DrawIcon(layout);
    // Edges of figures come out grey; a figure out of place would leave
    // pixels of the one colour where the raster has the other.
    int opposite = 0, nearerTheOther = 0;
    for (size_t i = 0; i < raster.pixels.size(); i++) {
      const int wanted = raster.pixels[i] == ColourWhite ? 255 : 0;
      const int difference = abs(int(rendered.pixels[i].g) - wanted);
      opposite += difference > 255 - 32 ? 1 : 0;
      nearerTheOther += difference > 127 ? 1 : 0;
    }
    EXPECT_EQ(opposite, 0);
    EXPECT_LT(nearerTheOther, size * size / 20) << "of " << size * size << " pixels";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
