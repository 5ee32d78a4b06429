/*
 * Drives PlayerMove with scripted mouse input and ComputerMove with a seeded generator, then
 * compares the global Board with the expected cells. Presses are queued before PlayerMove is
 * called, and a script that runs out while the move still waits throws ScriptExhausted, which
 * turns endless waiting into a result a test can see. The computer's cell is predicted by drawing
 * from a seed and then seeding again with the same value. The last tests check RandomCellIndex
 * itself for even spread and repeatability.
 */
#include "moves.h"

#include <gtest/gtest.h>

#include "board_fixture.h"
#include "random_cells.h"
#include "scripted_platform.h"

namespace {

class Moves : public testing::Test {
 protected:
  void SetUp() override {
    ResetScript(0);
    ClearBoard();
  }
};

struct PressCase {
  int32_t x, y;
  int16_t column, row;
};

// Pixel to cell: x / 32 + 1 and y / 24 + 1, truncating toward zero.
const PressCase PressCases[] = {
    {0, 0, 1, 1},       {31, 23, 1, 1},     {32, 24, 2, 2},   {639, 479, 20, 20},
    {608, 456, 20, 20}, {607, 455, 19, 19}, {-1, -1, 1, 1},   {-31, -23, 1, 1},
    {-31, 300, 1, 13},  {300, -23, 10, 1},  {319, 239, 10, 10},
};

TEST_F(Moves, APressMarksTheCellUnderTheCursor) {
  for (const PressCase& c : PressCases) {
    ClearBoard();
    ResetScript(0);
    // Truncation puts x = -31 in the first column, as -31 / 32 is 0 and adding 1 gives 1; y = 300
    // gives 300 / 24 + 1 = 13.
    ScriptClick(c.x, c.y);
    PlayerMove();
    EXPECT_EQ(Board[c.column][c.row], CellPlayer) << "press at " << c.x << ", " << c.y;
    EXPECT_EQ(CountCells(CellPlayer), 1) << "press at " << c.x << ", " << c.y;
    EXPECT_EQ(MouseX, c.x);
    EXPECT_EQ(MouseY, c.y);
    EXPECT_EQ(MouseButtons, 1);
  }
}

TEST_F(Moves, PressesOnOccupiedCellsAreUsedUpUntilOneLandsOnAnEmptyCell) {
  PlaceMarks({{10, 10, CellComputer}, {3, 4, CellPlayer}});
  ScriptClickCell(10, 10);  // the computer's mark
  ScriptClickCell(3, 4);    // the person's own mark
  ScriptClickCell(3, 5);
  ScriptClickCell(3, 6);    // never reached
  EXPECT_NO_THROW(PlayerMove());
  EXPECT_EQ(Board[10][10], CellComputer);
  EXPECT_EQ(Board[3][4], CellPlayer);
  EXPECT_EQ(Board[3][5], CellPlayer);
  EXPECT_EQ(Board[3][6], CellEmpty);
}

TEST_F(Moves, PressesThatNameNoCellAreUsedUpWithoutEffect) {
  ScriptClick(-32, 100);   // column 0
  ScriptClick(100, -24);   // row 0
  ScriptClick(640, 100);   // column 21
  ScriptClick(100, 480);   // row 21
  // Rows -1 and 22 of column 4: in the board's memory they would fall on the
  // cells (3, 20) and (5, 1), which a press there must leave alone.
  ScriptClick(100, -48);
  ScriptClick(100, -71);
  ScriptClick(100, 504);
  ScriptClick(100, 527);
  // Neither coordinate fits in int16_t; divided as 32-bit values they give column -1249 and row
  // 1667.
  ScriptClick(-40000, 40000);
  ScriptClick(33, 25);
  PlayerMove();
  EXPECT_EQ(CountCells(CellPlayer), 1);
  EXPECT_EQ(Board[2][2], CellPlayer);
  // An empty script shows that the nine presses off the board were consumed, not left waiting.
  EXPECT_TRUE(ScriptFinished());
}

TEST_F(Moves, TheMoveEndsOnlyAfterTheReleaseOfThePressThatMarked) {
  ScriptPress(40, 30);
  // no release in the script: the move must go on waiting for it
  EXPECT_THROW(PlayerMove(), ScriptExhausted);
  // The mark is written before the wait for the release, so it stands although the move never
  // returned.
  EXPECT_EQ(Board[2][2], CellPlayer);
  EXPECT_EQ(CountCells(CellPlayer), 1);
}

TEST_F(Moves, MovingWhileHeldChangesNothing) {
  ScriptPress(40, 30);
  // This point lies in cell (13, 13), which would be marked if the cell were read at the release.
  ScriptPress(400, 300);  // the cursor moves while the button stays down
  ScriptRelease();
  PlayerMove();
  EXPECT_EQ(Board[2][2], CellPlayer);
  EXPECT_EQ(CountCells(CellPlayer), 1);
}

TEST_F(Moves, TheComputerDrawsTheColumnFirstThenTheRow) {
  for (uint32_t seed : {1u, 2u, 12345u, 0xFFFFFFFFu}) {
    SeedRandom(seed);
    const int16_t column = RandomCellIndex() + 1;
    const int16_t row = RandomCellIndex() + 1;
    ClearBoard();
    // The two draws above moved the generator on, so it needs the same seed again to repeat them.
    SeedRandom(seed);
    ComputerMove();
    EXPECT_EQ(Board[column][row], CellComputer) << "seed " << seed;
    EXPECT_EQ(CountCells(CellComputer), 1) << "seed " << seed;
  }
}

TEST_F(Moves, TheComputerWritesWhateverTheCellHolds) {
  for (int16_t before : {CellEmpty, CellPlayer, CellComputer}) {
    SeedRandom(99);
    const int16_t column = RandomCellIndex() + 1;
    const int16_t row = RandomCellIndex() + 1;
    for (int16_t i = 1; i <= BoardSize; i++)
      for (int16_t j = 1; j <= BoardSize; j++) Board[i][j] = before;
    SeedRandom(99);
    ComputerMove();
    EXPECT_EQ(Board[column][row], CellComputer);
    // Overwriting one of the computer's own marks leaves all 400 in place; on the other boards
    // just the drawn cell changes.
    EXPECT_EQ(CountCells(CellComputer), before == CellComputer ? 400 : 1);
  }
}

TEST(RandomCells, EveryCellIndexIsDrawnEquallyOften) {
  SeedRandom(2024);
  constexpr int Draws = 200000;
  int seen[BoardSize] = {};
  for (int k = 0; k < Draws; k++) {
    const int16_t v = RandomCellIndex();
    ASSERT_GE(v, 0);
    ASSERT_LT(v, BoardSize);
    seen[v]++;
  }
  // chi-square with 19 degrees of freedom; 43.8 is its 0.999 quantile
  double chiSquare = 0;
  const double expected = double(Draws) / BoardSize;
  for (int count : seen) chiSquare += (count - expected) * (count - expected) / expected;
  // Each index is expected 10000 times. The fixed seed gives the same sum on each run, so the test
  // does not fail now and then by chance.
  EXPECT_LT(chiSquare, 43.8);
}

TEST(RandomCells, DifferentSeedsGiveDifferentSequences) {
  int16_t first[16], second[16];
  SeedRandom(1000);
  for (int16_t& v : first) v = RandomCellIndex();
  SeedRandom(1001);
  for (int16_t& v : second) v = RandomCellIndex();
  EXPECT_NE(memcmp(first, second, sizeof first), 0);
  SeedRandom(1000);
  for (int16_t v : first) EXPECT_EQ(RandomCellIndex(), v);
}

}  // namespace
