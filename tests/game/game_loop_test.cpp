#include "game_loop.h"

#include <gtest/gtest.h>

#include "board_fixture.h"
#include "five_in_a_row.h"
#include "random_cells.h"
#include "scripted_platform.h"

namespace {

constexpr uint32_t Tick = 4242;  // what the stand-in's clock says: the computer's seed

// Where the computer's moves will land, from the same seed as the game's.
// Call it before InitGame, which seeds the generator again.
struct Cell {
  int16_t column, row;
};
Cell ComputerTarget(int move) {
  SeedRandom(Tick);
  Cell c{};
  for (int k = 0; k <= move; k++) {
    c.column = RandomCellIndex() + 1;
    c.row = RandomCellIndex() + 1;
  }
  return c;
}

enum class Shown { Empty, Cross, Ellipse };

// A cell as the stand-in's screen shows it, read at two pixels that only one
// mark each covers: the ellipse's leftmost point and where the cross's
// diagonals meet. The picture only ever gains pixels, so an ellipse means the
// computer holds the cell, whatever was drawn there before.
Shown CellShown(int16_t column, int16_t row) {
  const Canvas& screen = ScriptedScreen();
  const int left = (column - 1) * CellWidth, top = (row - 1) * CellHeight;
  if (screen.pixels[(top + 12) * ScreenWidth + left + 1] == ColourWhite) return Shown::Ellipse;
  if (screen.pixels[(top + 12) * ScreenWidth + left + 16] == ColourWhite) return Shown::Cross;
  return Shown::Empty;
}

const char* Name(Shown shown) {
  return shown == Shown::Ellipse ? "an ellipse" : shown == Shown::Cross ? "a cross" : "nothing";
}

// Whether the screen shows every cell as the board holds it.
testing::AssertionResult PictureShowsTheBoard() {
  for (int16_t i = 1; i <= BoardSize; i++)
    for (int16_t j = 1; j <= BoardSize; j++) {
      const Shown expected = Board[i][j] == CellComputer ? Shown::Ellipse
                             : Board[i][j] == CellPlayer ? Shown::Cross
                                                         : Shown::Empty;
      if (CellShown(i, j) != expected)
        return testing::AssertionFailure() << "cell (" << i << ", " << j << ") shows " << Name(CellShown(i, j))
                                           << " for " << Name(expected);
    }
  return testing::AssertionSuccess();
}

class GameLoop : public testing::Test {
 protected:
  void SetUp() override {
    ResetScript(Tick);
    ClearBoard();
    Winner = 0;
    LastKey = 0;
  }
  // Runs turns until the game is over; returns how many were played.
  int PlayTurns() {
    int turns = 1;
    while (!PlayTurn()) turns++;
    return turns;
  }
  // A click on a cell that is empty and that the computer's next moves miss.
  void ClickFreeCell() {
    static const Cell candidates[] = {{2, 2}, {4, 17}, {18, 3}, {7, 9}, {15, 15}, {12, 6}};
    for (const Cell& c : candidates) {
      if (Board[c.column][c.row] != CellEmpty || used[c.column][c.row]) continue;
      used[c.column][c.row] = true;
      ScriptClickCell(c.column, c.row);
      return;
    }
    FAIL() << "no free cell left in the test's list";
  }
  // On Windows GoogleTest reads what it captured in text mode, so the line end
  // "\r\n" comes back as "\n" there too; tests/win32 checks the bytes.
  std::string EndGameOutput(int& status) {
    testing::internal::CaptureStdout();
    status = EndGame();
    return testing::internal::GetCapturedStdout();
  }
  bool used[BoardSize + 1][BoardSize + 1] = {};
};

TEST_F(GameLoop, InitGameOpensTheWindowResetsTheBoardAndDrawsIt) {
  Winner = 1;  // not the game's start to reset
  ClearBoard();
  PlaceLine(1, 1, 1, 1, 7, CellPlayer);
  InitGame();
  EXPECT_EQ(ScriptedInitGraphCalls(), 1);
  EXPECT_EQ(CountCells(CellEmpty), 399);
  EXPECT_EQ(Board[10][10], CellComputer);
  EXPECT_EQ(Winner, 1);
  EXPECT_GT(ScriptedDrawingCalls(), 400);  // a frame for every cell at least
  const Canvas& screen = ScriptedScreen();
  EXPECT_EQ(screen.pixels[228 * ScreenWidth + 289], ColourWhite) << "the centre cell's ellipse";
  EXPECT_EQ(screen.pixels[12 * ScreenWidth + 16], ColourBlack) << "nothing in cell (1, 1)";
}

TEST_F(GameLoop, APlainTurnIsOneCrossAndOneComputerMove) {
  const Cell target = ComputerTarget(0);
  InitGame();
  ClickFreeCell();
  EXPECT_FALSE(PlayTurn());
  EXPECT_TRUE(ScriptFinished());
  EXPECT_EQ(Board[2][2], CellPlayer);
  EXPECT_EQ(Board[target.column][target.row], CellComputer);
  EXPECT_EQ(CountCells(CellEmpty), 400 - 1 - 1 - (target.column == 10 && target.row == 10 ? 0 : 1));
}

// What the person sees while the game waits for the next press is the board
// after both moves: the computer's new mark among them, not a turn late.
TEST_F(GameLoop, EachTurnLeavesThePictureOfTheBoardWithTheComputersNewMark) {
  constexpr int Turns = 6;
  Cell targets[Turns];
  for (int move = 0; move < Turns; move++) targets[move] = ComputerTarget(move);
  InitGame();
  for (int move = 0; move < Turns; move++) {
    SCOPED_TRACE("turn " + std::to_string(move + 1));
    const Cell target = targets[move];
    ASSERT_NE(Board[target.column][target.row], CellComputer) << "a move that shows nothing new";
    ClickFreeCell();
    ASSERT_FALSE(PlayTurn());
    EXPECT_TRUE(PictureShowsTheBoard());
  }
}

TEST_F(GameLoop, EscWaitingWhenTheFirstTurnStartsEndsTheGameAfterIt) {
  InitGame();
  TypeBeforeStart(KeyEscape);
  ClickFreeCell();
  EXPECT_EQ(PlayTurns(), 1);
  EXPECT_TRUE(ScriptFinished());
  EXPECT_EQ(LastKey, KeyEscape);
}

TEST_F(GameLoop, EscTypedWhileTheFirstTurnWaitsEndsTheGameAfterTheSecond) {
  InitGame();
  ScriptType(KeyEscape);  // typed after that turn's key read, while it waits for a press
  ClickFreeCell();
  ClickFreeCell();
  EXPECT_EQ(PlayTurns(), 2);
  EXPECT_TRUE(ScriptFinished());
}

TEST_F(GameLoop, EscTypedAfterAPressOnAnOccupiedCellStillNeedsTwoMoves) {
  InitGame();
  ScriptClickCell(10, 10);  // the computer's mark: used up without effect
  ScriptType(KeyEscape);
  ClickFreeCell();
  ClickFreeCell();
  EXPECT_EQ(PlayTurns(), 2);
  EXPECT_TRUE(ScriptFinished());
}

TEST_F(GameLoop, EveryCharacterBeforeEscDelaysTheEndByOneTurn) {
  InitGame();
  TypeBeforeStart('a');
  TypePairBeforeStart(72);  // a key without a character: two characters, two turns
  TypeBeforeStart(KeyEscape);
  for (int k = 0; k < 4; k++) ClickFreeCell();
  EXPECT_EQ(PlayTurns(), 4);
  EXPECT_TRUE(ScriptFinished());
}

TEST_F(GameLoop, ThePersonsFiveEndsTheTurnWithoutAComputerMove) {
  InitGame();
  PlaceLine(3, 5, 1, 0, 4, CellPlayer);  // columns 3 to 6 of row 5
  ScriptClickCell(7, 5);
  const int drawingCallsBefore = ScriptedDrawingCalls();
  EXPECT_EQ(PlayTurns(), 1);
  EXPECT_EQ(Winner, 1);
  EXPECT_EQ(CountCells(CellComputer), 1) << "the computer must not move";
  // one redraw only, after the person's move: 400 frames, two calls a stroke
  // for four strokes of five crosses, two calls for the one ellipse
  EXPECT_EQ(ScriptedDrawingCalls() - drawingCallsBefore, 400 + 5 * 8 + 2);
  int status = -1;
  ScriptType(' ');
  EXPECT_EQ(EndGameOutput(status), "1 VOITTI!\n");
  EXPECT_EQ(status, 0);
}

TEST_F(GameLoop, TheComputersFiveIsFoundAtTheEndOfTheTurn) {
  const Cell target = ComputerTarget(0);
  InitGame();
  // four computer marks that the computer's first move makes five, along a row
  const int16_t step = target.column <= 10 ? 1 : -1;
  PlaceLine(target.column + step, target.row, step, 0, 4, CellComputer);
  ClickFreeCell();
  EXPECT_EQ(PlayTurns(), 1);
  EXPECT_EQ(Board[target.column][target.row], CellComputer);
  EXPECT_EQ(CellShown(target.column, target.row), Shown::Ellipse) << "the five ends without its last mark shown";
  EXPECT_EQ(Winner, 0);
  EXPECT_TRUE(CheckWin());
  int status = -1;
  ScriptType('x');
  EXPECT_EQ(EndGameOutput(status), "0 VOITTI!\n");
  EXPECT_EQ(status, 0);
}

TEST_F(GameLoop, AGameEndedByEscWithoutFiveNamesTheComputer) {
  InitGame();
  TypeBeforeStart(KeyEscape);
  ClickFreeCell();
  PlayTurns();
  EXPECT_FALSE(CheckWin());
  int status = -1;
  ScriptType('x');
  EXPECT_EQ(EndGameOutput(status), "0 VOITTI!\n");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(ScriptFinished());
}

TEST_F(GameLoop, CharactersStillWaitingAtTheEndServeAsTheFinalKey) {
  InitGame();
  TypeBeforeStart(KeyEscape);
  TypeBeforeStart('q');
  ClickFreeCell();
  PlayTurns();
  int status = -1;
  EXPECT_EQ(EndGameOutput(status), "0 VOITTI!\n");  // the script holds no key: 'q' must do
  EXPECT_EQ(status, 0);
}

TEST_F(GameLoop, TheFinalKeyIsWaitedFor) {
  InitGame();
  TypeBeforeStart(KeyEscape);
  ClickFreeCell();
  PlayTurns();
  testing::internal::CaptureStdout();
  EXPECT_THROW(EndGame(), ScriptExhausted);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "0 VOITTI!\n");
}

TEST_F(GameLoop, APressStartedDuringTheRedrawIsWaitedOutAndNotUsed) {
  const Cell first = ComputerTarget(0), second = ComputerTarget(1);
  InitGame();
  ScriptClickCell(2, 2);
  ScriptPressWhileDrawing(3 * 32 + 16, 3 * 24 + 12);  // over cell (4, 4), held past the redraw
  ScriptRelease();
  ScriptClickCell(6, 6);
  EXPECT_FALSE(PlayTurn());
  EXPECT_FALSE(PlayTurn());
  EXPECT_TRUE(ScriptFinished());
  EXPECT_NE(Board[4][4], CellPlayer);
  EXPECT_EQ(CountCells(CellPlayer) + CountCells(CellComputer) + CountCells(CellEmpty), 400);
  if (!(first.column == 2 && first.row == 2) && !(second.column == 2 && second.row == 2)) {
    EXPECT_EQ(Board[2][2], CellPlayer);
  }
  if (!(second.column == 6 && second.row == 6)) {
    EXPECT_EQ(Board[6][6], CellPlayer);
  }
}

TEST_F(GameLoop, AFullBoardEndsTheGameAsEscWould) {
  InitGame();
  // a pattern with runs of at most two in every direction
  for (int16_t i = 1; i <= BoardSize; i++)
    for (int16_t j = 1; j <= BoardSize; j++)
      Board[i][j] = (i + 2 * j) % 4 < 2 ? CellPlayer : CellComputer;
  ASSERT_FALSE(CheckWin());
  EXPECT_EQ(PlayTurns(), 1);  // no input is asked for: the script is empty
  int status = -1;
  ScriptType('x');
  EXPECT_EQ(EndGameOutput(status), "0 VOITTI!\n");
  EXPECT_EQ(status, 0);
}

// One empty cell anywhere, the last column and the last row too, is enough
// for the game to go on: the turn waits for the person's move into it.
TEST_F(GameLoop, ABoardWithOneEmptyCellLeftWaitsForTheMoveIntoIt) {
  const Cell computer = ComputerTarget(0);
  const Cell lastCells[] = {{20, 7}, {7, 20}, {20, 20}, {1, 1}, {20, 1}, {1, 20}};
  for (const Cell& last : lastCells) {
    SCOPED_TRACE("empty cell (" + std::to_string(last.column) + ", " + std::to_string(last.row) + ")");
    ASSERT_FALSE(last.column == computer.column && last.row == computer.row);
    SetUp();
    InitGame();
    for (int16_t i = 1; i <= BoardSize; i++)
      for (int16_t j = 1; j <= BoardSize; j++)
        Board[i][j] = (i + 2 * j) % 4 < 2 ? CellPlayer : CellComputer;  // no five, as above
    Board[last.column][last.row] = CellEmpty;
    ScriptClickCell(last.column, last.row);
    PlayTurn();
    EXPECT_TRUE(ScriptFinished()) << "the game ended without the move";
    EXPECT_EQ(Board[last.column][last.row], CellPlayer);
  }
}

TEST_F(GameLoop, WithoutKeysTheGameEndsOnlyByFive) {
  InitGame();
  // the person builds a column; the computer's random marks may break it, so
  // the person keeps clicking empty cells of column 1 and then of column 3
  int clicks = 0;
  for (int16_t column : {1, 3, 5, 7})
    for (int16_t row = 1; row <= BoardSize; row++) {
      ScriptClickCell(column, row);
      clicks++;
    }
  int turns = 0;
  bool over = false;
  try {
    turns = PlayTurns();
    over = true;
  } catch (const ScriptExhausted&) {
  }
  ASSERT_TRUE(over) << "no five after " << clicks << " clicks";
  EXPECT_TRUE(CheckWin());
  EXPECT_EQ(LastKey, 0);
  EXPECT_GE(turns, 5);
}

TEST_F(GameLoop, PlayGameRunsAWholeGame) {
  TypeBeforeStart('z');  // waiting before the window opens: read by the first turn
  ScriptType(KeyEscape);
  ClickFreeCell();
  ClickFreeCell();
  ScriptType('k');
  testing::internal::CaptureStdout();
  const int status = PlayGame();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "0 VOITTI!\n");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(ScriptFinished());
  EXPECT_EQ(ScriptedInitGraphCalls(), 1);
}

}  // namespace
