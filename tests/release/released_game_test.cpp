// The Windows program of a release as a player gets it, installed by the
// installer or unpacked from the portable zip (FIVE_WINDOWS_PROGRAM), played
// under Wine in a private Xvfb: its first picture pixel for pixel, one cross,
// and the window closed. The game's own window tests play the build's
// program at length; this checks that the release holds a program that plays.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "first_picture.h"
#include "game_session.h"

namespace {

// Writes the picture as a PPM file beside the test's build folder.
void WritePpm(const std::string& path, int width, int height, const std::vector<Rgb>& pixels) {
  if (FILE* file = fopen(path.c_str(), "wb")) {
    fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (const Rgb& pixel : pixels) fwrite(&pixel, 1, 3, file);
    fclose(file);
  }
}

// Compares the window with the first picture as DrawBoard draws it; when they
// differ, writes the actual, expected and difference (red) pictures.
testing::AssertionResult IsTheFirstPicture(const RgbImage& shown, const std::string& name) {
  if (shown.width != 640 || shown.height != 480)
    return testing::AssertionFailure() << "the window is " << shown.width << " x " << shown.height;
  const std::vector<bool> expected = ExpectedFirstPicture();
  std::vector<Rgb> expectedPixels, difference;
  std::string where;
  int differing = 0;
  for (size_t k = 0; k < expected.size(); k++) {
    const Rgb wanted = expected[k] ? White : Black;
    expectedPixels.push_back(wanted);
    const bool same = shown.pixels[k] == wanted;
    difference.push_back(same ? Black : Rgb{255, 0, 0});
    if (!same && differing++ < 5) where += " (" + std::to_string(k % 640) + "," + std::to_string(k / 640) + ")";
  }
  if (differing == 0) return testing::AssertionSuccess();
  const std::string base = std::string(FIVE_BINARY_DIR) + "/" + name;
  WritePpm(base + ".actual.ppm", 640, 480, shown.pixels);
  WritePpm(base + ".expected.ppm", 640, 480, expectedPixels);
  WritePpm(base + ".diff.ppm", 640, 480, difference);
  return testing::AssertionFailure() << differing << " pixels differ, first at" << where << "; see " << base
                                     << ".{actual,expected,diff}.ppm";
}

class ReleasedGame : public GameSession {};

TEST_F(ReleasedGame, ShowsTheBoardTakesACrossAndCloses) {
  const char* exe = getenv("FIVE_WINDOWS_PROGRAM");
  ASSERT_TRUE(exe != nullptr && *exe != '\0') << "FIVE_WINDOWS_PROGRAM names no program";
  ASSERT_EQ(access(exe, F_OK), 0) << exe;
  ASSERT_NO_FATAL_FAILURE(StartGame());
  EXPECT_TRUE(IsTheFirstPicture(window_->Capture(), "released_game_first_picture"));
  // The top left cell: its cross's diagonals meet in its middle.
  HeldClick(16, 12);
  EXPECT_TRUE(Eventually([&] { return window_->PixelAt(16, 12) == White; })) << "no cross where clicked";
  window_->RequestClose();
  const ChildResult result = game_->Wait(DefaultAnswerMs);
  ASSERT_TRUE(result.exited) << Describe(result);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_EQ(result.standardError, "");
}

}  // namespace
