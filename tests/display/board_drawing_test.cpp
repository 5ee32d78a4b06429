// The board picture, pixel for pixel. The expected screen is built here from
// the board's geometry (grid lines, the cross's four lines, the ellipse),
// never by drawing the board a second way; a few pixels known by hand pin the
// geometry down.
#include "board_drawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board.h"
#include "canvas.h"
#include "memory_screen.h"

namespace {

using Picture = std::vector<uint8_t>;  // ScreenWidth * ScreenHeight palette indices

struct CellChange {
  int16_t column, row, value;
};

struct KnownPixel {
  int x, y;
  uint8_t colour;
};

struct PictureCase {
  const char* name;
  // Before each DrawBoard call, these cells change; the board starts empty.
  std::vector<std::vector<CellChange>> draws;
  std::vector<KnownPixel> known;
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

constexpr uint8_t W = ColourWhite;
constexpr uint8_t B = ColourBlack;

void EmptyTheBoard() {
  for (int16_t i = 1; i <= BoardSize; i++)
    for (int16_t j = 1; j <= BoardSize; j++) Board[i][j] = CellEmpty;
}

// --- the picture as the geometry describes it ---

Canvas Over(Picture& picture) { return Canvas{picture.data(), ScreenWidth, ScreenHeight, 0, 0}; }

void ExpectGrid(Picture& picture) {
  for (int x = 0; x <= 608; x += 32) RasterLine(Over(picture), x, 0, x, 479, ColourWhite);
  for (int y = 0; y <= 456; y += 24) RasterLine(Over(picture), 0, y, 639, y, ColourWhite);
}

// Both diagonals of the cell, each again one pixel right and down.
void ExpectCross(Picture& picture, int column, int row) {
  const int left = (column - 1) * 32, top = (row - 1) * 24, right = left + 32, bottom = top + 24;
  RasterLine(Over(picture), left, top, right, bottom, ColourWhite);
  RasterLine(Over(picture), right, top, left, bottom, ColourWhite);
  RasterLine(Over(picture), left + 1, top + 1, right + 1, bottom + 1, ColourWhite);
  RasterLine(Over(picture), right + 1, top + 1, left + 1, bottom + 1, ColourWhite);
}

void ExpectNought(Picture& picture, int column, int row) {
  RasterEllipse(Over(picture), (column - 1) * 32 + 16, (row - 1) * 24 + 12, 0, 360, 15, 11, ColourWhite);
}

// --- reporting a wrong picture ---

void WritePpm(const std::string& path, const std::vector<uint8_t>& rgb) {
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fprintf(file, "P6\n%d %d\n255\n", ScreenWidth, ScreenHeight);
    std::fwrite(rgb.data(), 1, rgb.size(), file);
    std::fclose(file);
  }
}

uint8_t Grey(uint8_t index) { return index == ColourBlack ? 0 : index == ColourWhite ? 255 : 128; }

// Writes <name>.actual.ppm and <name>.diff.ppm (differences red, the rest
// dimmed) into the build folder and names the first differing pixels.
::testing::AssertionResult SamePicture(const char* name, const Picture& actual, const Picture& expected) {
  std::string differences;
  int count = 0;
  std::vector<uint8_t> actualRgb, diffRgb;
  for (int i = 0; i < ScreenWidth * ScreenHeight; i++) {
    const uint8_t grey = Grey(actual[i]);
    actualRgb.insert(actualRgb.end(), {grey, grey, grey});
    if (actual[i] == expected[i]) {
      diffRgb.insert(diffRgb.end(), {uint8_t(grey / 4), uint8_t(grey / 4), uint8_t(grey / 4)});
      continue;
    }
    diffRgb.insert(diffRgb.end(), {255, 0, 0});
    if (count++ < 6)
      differences += " (" + std::to_string(i % ScreenWidth) + "," + std::to_string(i / ScreenWidth) + ") is " +
                     std::to_string(actual[i]) + " not " + std::to_string(expected[i]) + ";";
  }
  if (count == 0) return ::testing::AssertionSuccess();
  const std::string base = std::string(FIVE_BINARY_DIR) + "/" + name;
  WritePpm(base + ".actual.ppm", actualRgb);
  WritePpm(base + ".diff.ppm", diffRgb);
  return ::testing::AssertionFailure() << count << " pixels differ:" << differences << " see " << base
                                       << ".diff.ppm";
}

Picture Screen() {
  const Canvas& screen = MemoryScreen();
  return Picture(screen.pixels, screen.pixels + ScreenWidth * ScreenHeight);
}

// --- the cases ---

const PictureCase Cases[] = {
    {"FirstPictureOfAGame",
     {{{10, 10, CellComputer}}},
     {{289, 228, W}, {319, 228, W}, {304, 217, W}, {304, 239, W},  // the ellipse's extremes
      {288, 228, W}, {320, 228, W}, {304, 216, W}, {304, 240, W},  // the frame beside them
      {304, 228, B}, {290, 218, B}, {318, 238, B},                 // its centre and corners
      {639, 0, W}, {639, 1, B}, {0, 479, W}, {1, 479, B}}},        // no right or bottom line
    {"EmptyBoardIsTheGridAlone",
     {{}},
     {{0, 0, W}, {608, 479, W}, {639, 456, W}, {639, 457, B}, {1, 1, B}, {33, 1, B}, {289, 228, B}}},
    {"CrossInTheFirstCell",
     {{{1, 1, CellPlayer}}},
     {{0, 0, W}, {16, 12, W}, {32, 24, W}, {32, 0, W}, {0, 24, W}, {1, 1, W}, {17, 13, W},
      {33, 1, W}, {1, 25, W}, {33, 25, W},     // the dots in the neighbouring cells...
      {34, 2, B}, {2, 26, B}, {34, 26, B}}},   // ... stand alone there
    {"CrossInTheLastCellIsCut",
     {{{20, 20, CellPlayer}}},
     {{608, 456, W}, {639, 456, W}, {608, 479, W}, {624, 468, W},
      {639, 470, B}, {624, 479, B}, {620, 479, B}}},  // no right or bottom frame
    {"NoughtInTheLastCellFits",
     {{{20, 20, CellComputer}}},
     {{609, 468, W}, {639, 468, W}, {624, 457, W}, {624, 479, W}, {624, 468, B}}},
    {"CrossReplacedByNoughtShowsBoth",
     {{{5, 7, CellPlayer}}, {{5, 7, CellComputer}}},
     {{144, 156, W}, {129, 156, W}, {159, 156, W}, {144, 145, W}, {144, 167, W}}},
    {"UnknownCellValueGetsItsFrameAlone",
     {{{3, 3, 7}, {4, 4, -1}, {6, 6, CellEmpty}}},
     {{80, 60, B}, {112, 84, B}, {97, 73, B}, {64, 48, W}}},
    {"MarksAccumulateOverMoves",
     {{{10, 10, CellComputer}}, {{11, 10, CellPlayer}, {1, 20, CellComputer}}, {{20, 1, CellPlayer}},
      {{11, 10, CellComputer}, {2, 2, CellPlayer}}},
     {{336, 228, W}, {321, 228, W}, {1, 468, W}, {624, 12, W}, {33, 25, W}}},
};

class BoardPicture : public ::testing::TestWithParam<PictureCase> {
 protected:
  void SetUp() override {
    ResetMemoryScreen();
    EmptyTheBoard();
  }
};

TEST_P(BoardPicture, MatchesTheGeometry) {
  const PictureCase& c = GetParam();
  Picture expected(ScreenWidth * ScreenHeight, ColourBlack);
  ExpectGrid(expected);
  for (const auto& changes : c.draws) {
    for (const CellChange& change : changes) Board[change.column][change.row] = change.value;
    DrawBoard();
    // Whatever each call found on the board stays on screen.
    for (int16_t i = 1; i <= BoardSize; i++)
      for (int16_t j = 1; j <= BoardSize; j++) {
        if (Board[i][j] == CellPlayer) ExpectCross(expected, i, j);
        if (Board[i][j] == CellComputer) ExpectNought(expected, i, j);
      }
  }
  const Picture actual = Screen();

  for (const KnownPixel& p : c.known) {
    EXPECT_EQ(int{expected[p.y * ScreenWidth + p.x]}, int{p.colour})
        << "the test's own picture is wrong at (" << p.x << "," << p.y << ")";
  }
  EXPECT_TRUE(SamePicture(c.name, actual, expected));
  for (size_t i = 0; i < actual.size(); i++)
    ASSERT_TRUE(actual[i] == ColourBlack || actual[i] == ColourWhite)
        << "colour " << int{actual[i]} << " at (" << i % ScreenWidth << "," << i / ScreenWidth << ")";
  EXPECT_EQ(MemoryScreenMisuses(), 0);
  EXPECT_EQ(MemoryScreenAcquires(), MemoryScreenReleases());
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardPicture, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<PictureCase>& param) { return param.param.name; });

TEST(BoardRedraw, SecondCallOnAnUnchangedBoardChangesNoPixel) {
  ResetMemoryScreen();
  for (int16_t i = 1; i <= BoardSize; i++)
    for (int16_t j = 1; j <= BoardSize; j++) Board[i][j] = (i + j) % 3 == 0 ? CellEmpty : (i + j) % 3 - 1;
  DrawBoard();
  const Picture first = Screen();
  DrawBoard();
  EXPECT_TRUE(SamePicture("SecondCallOnAnUnchangedBoard", Screen(), first));
}

TEST(BoardRedraw, LeavesTheBoardAndWritesTheLastCellsCorners) {
  ResetMemoryScreen();
  EmptyTheBoard();
  Board[3][4] = CellPlayer;
  Board[7][2] = CellComputer;
  DrawBoard();
  EXPECT_EQ(Board[3][4], CellPlayer);
  EXPECT_EQ(Board[7][2], CellComputer);
  EXPECT_EQ(Board[1][1], CellEmpty);
  // The cell in hand last was (20, 20).
  EXPECT_EQ(x1, 608);
  EXPECT_EQ(y1, 456);
  EXPECT_EQ(x2, 640);
  EXPECT_EQ(y2, 480);
}

}  // namespace
