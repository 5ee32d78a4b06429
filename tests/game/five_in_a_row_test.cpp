/*
 * Checks line detection by writing marks straight into the global Board, calling CheckWin or
 * FiveFrom, and reading back the result and the global Winner. A table of named boards runs as a
 * parameterised test, a sweep places every possible line of five, and the remaining tests call
 * FiveFrom with a start cell and a step. Board and Winner outlive a test, so each one clears the
 * board first, and sets Winner beforehand wherever it checks it.
 */
#include "five_in_a_row.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board_fixture.h"

namespace {

constexpr int16_t P = CellPlayer;
constexpr int16_t C = CellComputer;

struct DetectionCase {
  const char* name;
  std::function<void()> setUp;
  bool expectFive;
  int16_t expectWinner;  // Winner starts as 7 so that "unchanged" shows
};

// Positions are (column, row) and rows count downwards, so a falling diagonal steps by (1, 1) and
// a rising one by (1, -1). PlaceLine(16, 5, 1, -1, 5, C) fills (16, 5) up to (20, 1).
const DetectionCase DetectionCases[] = {
    {"empty board", [] {}, false, 7},
    {"start of a game", [] { PlaceMarks({{10, 10, C}}); }, false, 7},
    {"row in the middle", [] { PlaceLine(6, 9, 1, 0, 5, P); }, true, P},
    {"row at the top right corner", [] { PlaceLine(16, 1, 1, 0, 5, P); }, true, P},
    {"row at the bottom left corner", [] { PlaceLine(1, 20, 1, 0, 5, C); }, true, C},
    {"column at the left edge", [] { PlaceLine(1, 3, 0, 1, 5, P); }, true, P},
    {"column at the bottom right", [] { PlaceLine(20, 16, 0, 1, 5, C); }, true, C},
    {"falling diagonal from the corner", [] { PlaceLine(1, 1, 1, 1, 5, P); }, true, P},
    {"falling diagonal into the far corner", [] { PlaceLine(16, 16, 1, 1, 5, C); }, true, C},
    {"rising diagonal in the middle", [] { PlaceLine(4, 12, 1, -1, 5, P); }, true, P},
    {"rising diagonal in a corner", [] { PlaceLine(16, 5, 1, -1, 5, C); }, true, C},
    {"rising diagonal to the bottom left", [] { PlaceLine(5, 16, -1, 1, 5, P); }, true, P},
    {"six in a row", [] { PlaceLine(3, 3, 1, 0, 6, P); }, true, P},
    {"four in a row", [] { PlaceLine(3, 3, 1, 0, 4, P); }, false, 7},
    {"four in a column", [] { PlaceLine(7, 1, 0, 1, 4, C); }, false, 7},
    {"four on a diagonal", [] { PlaceLine(7, 7, 1, 1, 4, P); }, false, 7},
    {"five with a gap",
     [] {
       PlaceLine(3, 3, 1, 0, 6, P);
       Board[5][3] = CellEmpty;
     },
     false, 7},
    {"five with a foreign mark",
     [] {
       PlaceLine(3, 3, 0, 1, 5, P);
       Board[3][5] = C;
     },
     false, 7},
    {"five empty cells are no line", [] { PlaceLine(3, 3, 1, 0, 5, CellEmpty); }, false, 7},
    {"column joined only across the bottom edge",
     [] {
       // Rows 18 to 20 of column 4 and rows 1 and 2 of column 5 would add up to five if a scan ran
       // on from the end of one column into the next.
       PlaceLine(4, 18, 0, 1, 3, P);
       PlaceLine(5, 1, 0, 1, 2, P);
     },
     false, 7},
    {"row joined only across the right edge",
     [] {
       PlaceLine(19, 6, 1, 0, 2, C);
       PlaceLine(1, 6, 1, 0, 3, C);
     },
     false, 7},
    {"diagonal cut by the right edge",
     [] {
       // The marks run from (17, 2) to (20, 5); the next step is (21, 6), which would meet the
       // lone mark at (1, 6) if columns wrapped round.
       PlaceLine(17, 2, 1, 1, 4, P);
       PlaceMarks({{1, 6, P}});
     },
     false, 7},
    {"both sides at once: the person is named",
     [] {
       // The computer's line starts at (1, 1) and the person's lies in the far corner, so a scan
       // from the low cells that kept the first line it met would name the computer.
       PlaceLine(1, 1, 1, 0, 5, C);
       PlaceLine(20, 20, -1, -1, 5, P);
     },
     true, P},
    {"both sides at once, the person's line found first",
     [] {
       PlaceLine(1, 1, 0, 1, 5, P);
       PlaceLine(20, 1, 0, 1, 5, C);
     },
     true, P},
    {"mixed marks in a line are no line",
     [] {
       PlaceMarks({{2, 2, P}, {3, 2, C}, {4, 2, P}, {5, 2, C}, {6, 2, P}});
     },
     false, 7},
};

class Detection : public testing::TestWithParam<DetectionCase> {};

TEST_P(Detection, FindsExactlyTheLinesOfFive) {
  ClearBoard();
  Winner = 7;
  GetParam().setUp();
  EXPECT_EQ(CheckWin(), GetParam().expectFive);
  EXPECT_EQ(Winner, GetParam().expectWinner);
}

INSTANTIATE_TEST_SUITE_P(Boards, Detection, testing::ValuesIn(DetectionCases),
                         [](const testing::TestParamInfo<DetectionCase>& caseInfo) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and needs them unique, so two cases whose names differ only in
                           // punctuation would clash.
                           std::string name = caseInfo.param.name;
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(Detection, EveryLineOfFiveAnywhereIsFoundForBothSides) {
  const int16_t steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  for (int16_t side : {C, P})
    for (const auto& step : steps)
      for (int16_t i = 1; i <= BoardSize; i++)
        for (int16_t j = 1; j <= BoardSize; j++) {
          // The fifth cell is four steps from the start. Along a row, column 16 ends at 20 and is
          // kept, while 17 would end at 21 and is skipped.
          const int endColumn = i + 4 * step[0], endRow = j + 4 * step[1];
          if (endColumn < 1 || endColumn > BoardSize || endRow < 1 || endRow > BoardSize) continue;
          ClearBoard();
          Winner = 7;
          PlaceLine(i, j, step[0], step[1], 5, side);
          ASSERT_TRUE(CheckWin()) << "side " << side << " from (" << i << ", " << j << ") step ("
                                  << step[0] << ", " << step[1] << ")";
          ASSERT_EQ(Winner, side);
          Board[i + 2 * step[0]][j + 2 * step[1]] = side == P ? C : P;  // break it in the middle
          ASSERT_FALSE(CheckWin());
        }
}

TEST(Detection, FiveFromTestsOneDirectionAndLeavesWinnerAloneOnFalse) {
  ClearBoard();
  PlaceLine(10, 10, -1, 0, 5, P);  // columns 6 to 10 of row 10
  Winner = 7;
  EXPECT_FALSE(FiveFrom(10, 10, P, +1, 0));
  EXPECT_FALSE(FiveFrom(10, 10, C, -1, 0));
  EXPECT_FALSE(FiveFrom(9, 10, P, -1, 0));  // only four from there
  // Checked before the first successful call, because success writes the side into Winner.
  EXPECT_EQ(Winner, 7);
  EXPECT_TRUE(FiveFrom(10, 10, P, -1, 0));
  EXPECT_EQ(Winner, P);
  EXPECT_TRUE(FiveFrom(6, 10, P, +1, 0));
}

// FiveFrom is true exactly when the start cell and the next four all hold the
// side: a line of five that starts one cell further on, or ends one cell
// short, is not one from here, whatever the start cell holds.
TEST(Detection, FiveFromNeedsTheStartCellAndTheNextFour) {
  struct Case {
    const char* name;
    int16_t start;  // what the start cell holds
    int16_t after;  // the side's marks that follow it
    bool expected;
  };
  const Case cases[] = {
      {"the side's start and four", P, 4, true},
      {"the other side's start and four", C, 4, false},
      {"an empty start and four", CellEmpty, 4, false},
      {"the other side's start and five", C, 5, false},
      {"the side's start and three", P, 3, false},
  };
  const int16_t steps[6][2] = {{-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {0, 1}};
  for (const Case& c : cases)
    for (const auto& step : steps) {
      SCOPED_TRACE(std::string(c.name) + ", step (" + std::to_string(step[0]) + ", " + std::to_string(step[1]) + ")");
      ClearBoard();
      Board[10][10] = c.start;
      // Starts one step beyond (10, 10) so that the start cell keeps c.start. Five steps reach no
      // further than 5 or 15, inside the board in each direction.
      PlaceLine(10 + step[0], 10 + step[1], step[0], step[1], c.after, P);
      Winner = 7;
      EXPECT_EQ(FiveFrom(10, 10, P, step[0], step[1]), c.expected);
      EXPECT_EQ(Winner, c.expected ? P : 7);
    }
}

TEST(Detection, FiveFromStopsAtTheEdge) {
  ClearBoard();
  PlaceLine(1, 1, 0, 1, 4, C);  // rows 1 to 4 of column 1: the edge comes first
  // Going up from row 4, the fourth mark is in row 1 and the fifth cell would be row 0.
  EXPECT_FALSE(FiveFrom(1, 4, C, 0, -1));
  EXPECT_FALSE(FiveFrom(1, 1, C, -1, 0));
}

}  // namespace
