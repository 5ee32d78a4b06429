// The whole program, played the way a person plays it: build/fiveinarow in a
// private Xvfb, clicks and keys through the X server, the board read back from
// the window, the result line, standard error and the exit status.
#include <errno.h>
#include <signal.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board_play.h"
#include "child_process.h"
#include "expected_pictures.h"
#include "game_session.h"
#include "window_driver.h"
#include "window_expectations.h"
#include "xvfb_server.h"

namespace {

constexpr int AnswerMs = 5000;

class Game : public BoardPlay {};

TEST_F(Game, TheFirstPictureIsTheBoardAsDrawnPixelForPixel) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  EXPECT_EQ(SettledDifference(FirstPictureImage(), "first"), "") << "unlike DrawBoard's first picture";
}

TEST_F(Game, ThePersonPlaysToFiveInARowAndTheProgramSaysSo) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  // Fill columns 1 to 5 of a row with crosses; when the computer takes one of
  // those cells, go on in the next row.
  std::string line;
  int row = 3;
  bool over = false;
  for (int moves = 0; !over; moves++) {
    ASSERT_LT(moves, 60) << "no five after 60 moves";
    int crosses = 0;
    ASSERT_TRUE(MoveTowardsFive(row, crosses));
    over = game_->ReadLine(line, crosses == 4 ? AnswerMs : 0);
  }
  EXPECT_EQ(line, ResultLine("1 VOITTI!"));
  // The person's five ends the turn: the computer draws nothing more.
  const RgbImage final = window_->Capture();
  Pause(100);
  EXPECT_TRUE(window_->Capture().pixels == final.pixels);
  for (int c = 1; c <= 5; c++) EXPECT_EQ(CellShown(final, c, row), Shown::Cross) << "column " << c;

  // The program waits for one key in the window, then ends with status 0.
  Pause(200);
  EXPECT_EQ(kill(game_->Pid(), 0), 0) << "ended without waiting for a key";
  ExpectTheKeyToEndIt("space");
}

TEST_F(Game, EscTypedWhileTheFirstTurnWaitsEndsTheGameAfterTheSecondMove) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  Key("Escape");
  ASSERT_TRUE(MoveInRow(1));
  std::string line;
  EXPECT_FALSE(game_->ReadLine(line, 300)) << "ended after one move: " << line;
  ASSERT_TRUE(MoveInRow(20));
  ASSERT_TRUE(game_->ReadLine(line, AnswerMs));
  EXPECT_EQ(line, ResultLine("0 VOITTI!"));
  ExpectTheKeyToEndIt("q");
}

TEST_F(Game, ClicksOnOccupiedCellsAndOtherKeysAreIgnored) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  // The first turn has read its key already: these are read by the second to
  // fifth turns, so the game ends after the fifth move.
  Key("a");
  Key("Left");  // 0 and 75
  Key("Escape");
  Click(10, 10);  // the computer's mark: no move
  Pause(100);
  EXPECT_EQ(CellShown(window_->Capture(), 10, 10), Shown::Ellipse);
  std::string line;
  // every other cell of row 2, so that the crosses never make five
  int column = 0;
  for (int k = 0; k < 5; k++) {
    ASSERT_FALSE(game_->ReadLine(line, 0)) << "ended after " << k << " moves";
    do column += 2;
    while (CellShown(window_->Capture(), column, 2) != Shown::Empty);
    ASSERT_TRUE(Move(column, 2)) << "move " << k + 1;
  }
  ASSERT_TRUE(game_->ReadLine(line, AnswerMs));
  EXPECT_EQ(line, ResultLine("0 VOITTI!"));
  ExpectTheKeyToEndIt("Return");
}

// What the window shows in a cell's own pixels is exactly what `expected`
// shows there: empty when so, else where it differs (with the images written).
class Resting : public Game {
 protected:
  // The cross that a move on this empty cell must show: exactly the cross in
  // the cell's pixels (the computer's answer lands elsewhere, or over it).
  // The cell is compared with the first picture's, which marks elsewhere
  // leave alone; before, the picture before the click, only shows in the
  // images of a failure (a picture read while the window repaints, as Wine's
  // may after the focus comes, can be half drawn).
  std::string CrossDifference(const RgbImage& before, int column, int row) {
    const RgbImage expected = WithCross(FirstPictureImage(), column, row);
    std::string difference = "no cross came";
    Eventually([&] {
      const RgbImage shown = window_->Capture();
      if (CellShown(shown, column, row) == Shown::Empty) return false;
      difference = CellShown(shown, column, row) == Shown::Ellipse ? "" : CellArea(shown, expected, column, row);
      return difference.empty();
    });
    if (difference.empty()) return "";
    return difference + "; " + ShownDifference(WithCross(before, column, row), "cross");
  }

  // Where the two pictures differ within the cell; empty when nowhere.
  static std::string CellArea(const RgbImage& shown, const RgbImage& expected, int column, int row) {
    const int left = (column - 1) * 32, top = (row - 1) * 24;
    for (int y = top; y <= top + 24; ++y)
      for (int x = left; x <= left + 32; ++x)
        if (shown.At(x, y) != expected.At(x, y)) {
          return "the cell differs first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    return "";
  }
};

// A person thinks for a long while between clicks: the game's threads then
// sleep until a button or a key comes, rather than keeping a processor busy,
// and a click is answered all the same.
TEST_F(Resting, TheWaitingGameRestsAndStillAnswersAClickWithItsCross) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  LetTheGameRun();
  EXPECT_TRUE(GameRests()) << "waiting for a press";
  const RgbImage before = window_->Capture();
  window_->MovePointer(3 * 32 - 16, 3 * 24 - 12);  // cell (3, 3)
  window_->PressButton(1);
  window_->Sync();
  NoteGesture();
  LetTheGameRun();
  EXPECT_TRUE(GameRests()) << "waiting for the release";
  window_->ReleaseButton(1);
  window_->Sync();
  KeepPointerOffThePicture();
  EXPECT_EQ(CrossDifference(before, 3, 3), "");
}

// A press and its release sent together (one flush of XTest requests), on
// empty cells one after the other while another program keeps a processor
// busy: each gives its cross. The test tool differs from a person here: its
// press lasts no time at all, and on a busy machine the X server itself may
// hand the two over to the window some milliseconds apart. A person's next
// click never comes within a millisecond of the game's answer to the last, so
// each one here waits until the program has taken in the one before it.
TEST_F(Resting, APressSentWithItsReleaseMarksItsCellWithAProcessorBusy) {
  ChildProcess busy(BusyProcessor());
  ASSERT_NO_FATAL_FAILURE(StartGame());
  int crosses = 0;
  // Cells of odd column and row: no two touch, so the crosses never make five.
  for (int row = 1; row <= 19 && crosses < 40; row += 2) {
    for (int column = 1; column <= 19 && crosses < 40; column += 2) {
      std::string line;
      if (game_->ReadLine(line, 0)) {  // the computer made five: a new game
        ASSERT_EQ(line, ResultLine("0 VOITTI!"));
        window_.reset();
        game_.reset();
        weston_.reset();
        program_.CleanUp();
        ASSERT_NO_FATAL_FAILURE(StartGame());
      }
      const RgbImage before = window_->Capture();
      if (CellShown(before, column, row) != Shown::Empty) continue;
      SCOPED_TRACE("cell (" + std::to_string(column) + ", " + std::to_string(row) + ")");
      const int x = (column - 1) * 32 + 16, y = (row - 1) * 24 + 12;
      window_->MovePointer(x, y);
      window_->Sync();
      // weston has sent a press that came soon after a move to what lay
      // under its pointer before the move, and with a processor busy the
      // settling time after a move is not always enough. Once it draws its
      // pointer over the cell, it has taken the move in.
      if (OnWayland()) {
        ASSERT_TRUE(Eventually([&] { return PointerShownAt(x, y); })) << "weston's pointer is not over the cell";
      }
      LetTheGameRun();
      window_->PressButton(1);
      window_->ReleaseButton(1);
      window_->Sync();
      NoteGesture();
      KeepPointerOffThePicture();
      ASSERT_EQ(CrossDifference(before, column, row), "") << "after " << crosses << " crosses";
      ++crosses;
    }
  }
  EXPECT_EQ(crosses, 40);
}

struct WriteFailure {
  const char* name;
  ChildSpec::Output output;
  const char* path;
  int status;         // of the Linux build
  int windowsStatus;  // of the Windows build under Wine
};

class ResultLineFailure : public Game, public testing::WithParamInterface<WriteFailure> {};

// The result line cannot be written: the program says so on standard error,
// ends with the error's number and does not wait for the final key.
TEST_P(ResultLineFailure, IsReportedWithItsErrorNumber) {
  ASSERT_NO_FATAL_FAILURE(StartGame(1024, 768, GetParam().output, GetParam().path));
  Key("Escape");
  ASSERT_TRUE(MoveInRow(3));
  Click(FirstEmptyColumn(5), 5);  // the last move: the program ends without waiting for a key
  const ChildResult result = game_->Wait(AnswerMs);
  ASSERT_TRUE(result.exited) << Describe(result);
  const int status = program_.windows ? GetParam().windowsStatus : GetParam().status;
  EXPECT_EQ(result.exitStatus, status);
  EXPECT_EQ(result.standardError.rfind("Runtime error " + std::to_string(status), 0), 0u)
      << result.standardError;
  EXPECT_EQ(std::count(result.standardError.begin(), result.standardError.end(), '\n'), 1);
}

const WriteFailure WriteFailures[] = {
    {"FullDevice", ChildSpec::Output::ToFile, "/dev/full", 101, 101},
    {"ClosedDescriptor", ChildSpec::Output::Closed, "", 103, 103},
    // A pipe whose reader has gone: the write fails rather than SIGPIPE ending
    // the program. Its number is the system's: Wine says 233 (the pipe is not
    // connected) where Windows itself says 232 (the pipe is being closed).
    {"BrokenPipe", ChildSpec::Output::BrokenPipe, "", EPIPE, 233},
};
INSTANTIATE_TEST_SUITE_P(Outputs, ResultLineFailure, testing::ValuesIn(WriteFailures),
                         [](const testing::TestParamInfo<WriteFailure>& failure) {
                           return std::string(failure.param.name);
                         });

}  // namespace
