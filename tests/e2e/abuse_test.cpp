// The whole program under rough handling: a flood of random presses, drags and
// keys through the X server, the window closed or the program signalled at
// every stage of a game, and screens it cannot open on. Whatever happens, it
// must end the way it says it does: status 0 and nothing on standard error
// after a game or a close, status 1 and one report when there is no window.
#include <signal.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "expected_pictures.h"
#include "no_display.h"
#include "game_session.h"
#include "window_driver.h"
#include "weston_server.h"
#include "window_expectations.h"
#include "xvfb_server.h"

namespace {

constexpr int Width = 640;
constexpr int Height = 480;
constexpr int AnswerMs = 5000;
constexpr int EndMs = 1000;     // closing or a signal ends the program within this



bool IsResultLine(const ProgramUnderTest& program, const std::string& line) {
  return line == program.ReadAs("0 VOITTI!") || line == program.ReadAs("1 VOITTI!");
}

// A cell shows no mark when neither of these two pixels is lit. The picture
// only ever gains pixels, so a cell with any mark in it is taken.
bool CellLooksEmpty(WindowDriver& window, int column, int row) {
  const int left = (column - 1) * 32, top = (row - 1) * 24;
  return window.PixelAt(left + 1, top + 12) != White     // an ellipse's leftmost point
         && window.PixelAt(left + 16, top + 12) != White;  // where a cross's diagonals meet
}

// Cells that pass this test never make five in a row, column or diagonal
// together: every five cells in a line include one where column + 2 * row is
// a multiple of five.
bool NeverFive(int column, int row) { return (column + 2 * row) % 5 != 0; }

class Abuse : public GameSession {
 protected:
  // A fixed seed, so that a failing flood can be replayed as it was.
  Abuse() : random_(20240611) {}

  int Pick(int count) { return int(random_() % unsigned(count)); }
  int Between(int low, int high) { return low + Pick(high - low + 1); }

  // Clicks a random cell that the window shows empty (with neverFive, one
  // that passes NeverFive while there is such a cell), holds the button until
  // the game has surely polled it, and waits until a mark shows there. False
  // when no cell shows empty or no mark came.
  bool MoveOnEmptyCell(bool neverFive = false) {
    std::vector<std::pair<int, int>> cells;
    for (int column = 1; column <= 20; column++) {
      for (int row = 1; row <= 20; row++) cells.emplace_back(column, row);
    }
    std::shuffle(cells.begin(), cells.end(), random_);
    if (neverFive) {
      std::stable_partition(cells.begin(), cells.end(),
                            [](const std::pair<int, int>& cell) { return NeverFive(cell.first, cell.second); });
    }
    for (const auto& [column, row] : cells) {
      if (!CellLooksEmpty(*window_, column, row)) continue;
      const RgbImage before = window_->Capture();
      HeldClick((column - 1) * 32 + 16, (row - 1) * 24 + 12);
      if (Eventually([&, column = column, row = row] { return !CellLooksEmpty(*window_, column, row); })) return true;
      missedMove_ = "cell (" + std::to_string(column) + ", " + std::to_string(row) + "): " +
                    ShownDifference(WithCross(before, column, row), "move");
      return false;
    }
    return false;
  }

  // Moves on empty cells until the result line comes; false when it did not
  // come within maxMoves moves.
  bool PlayUntilResultLine(int maxMoves, std::string& line, bool neverFive = false) {
    for (int moves = 0; moves < maxMoves; moves++) {
      if (game_->HasEnded()) return game_->ReadLine(line, AnswerMs);
      MoveOnEmptyCell(neverFive);
      if (game_->ReadLine(line, 20)) return true;
    }
    return game_->ReadLine(line, AnswerMs);
  }

  std::mt19937 random_;
  std::string missedMove_;  // where the last move that did not come was asked for
};

// --- the flood ---

class Flood : public Abuse {
 protected:
  // Somewhere in the window. The flood's own left presses land only in cells
  // that pass NeverFive, so the flood alone never gives the person five in a
  // row and the game usually outlives it; the computer's random marks still
  // may end it early.
  std::pair<int, int> InsidePoint(int button) {
    for (;;) {
      const int x = Between(0, Width - 1), y = Between(0, Height - 1);
      if (button != 1 || NeverFive(x / 32 + 1, y / 24 + 1)) return {x, y};
    }
  }

  // On the screen but outside the window, at least `margin` pixels from it.
  std::pair<int, int> OutsidePoint(int margin) {
    for (;;) {
      const int x = Between(-180, Width + 180), y = Between(-130, Height + 130);
      if (x < -margin || x >= Width + margin || y < -margin || y >= Height + margin) return {x, y};
    }
  }

  int AnyButton() {
    const int roll = Pick(4);
    return roll < 2 ? 1 : roll == 2 ? 3 : 2;  // left half the time, right, middle
  }

  // From back to back with nothing between (the game rarely sees those) to
  // long enough for a redraw to start and end meanwhile.
  void Hold() {
    const int roll = Pick(20);
    if (roll < 9) return;
    window_->Sync();
    if (roll < 16) {
      Pause(Between(1, 15));
    } else if (roll < 19) {
      Pause(Between(20, 60));
    } else {
      Pause(Between(100, 250));
    }
  }

  void TypeRandomKey() {
    static const std::vector<std::string> keys = {
        "Left", "Right", "Up", "Down", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",
        "F9", "F10", "F11", "F12", "Return", "BackSpace"};
    const std::string key =
        Pick(2) == 0 ? std::string(1, char('a' + Pick(26))) : keys[size_t(Pick(int(keys.size())))];
    ASSERT_TRUE(window_->TapKey(key)) << key;
  }

  void Press(int button, std::pair<int, int> at) {
    window_->MovePointer(at.first, at.second);
    window_->PressButton(button);
  }

  // One random thing a restless person might do.
  void Act() {
    const int roll = Pick(100);
    if (roll < 12) {  // a click in the window
      const int button = AnyButton();
      Press(button, InsidePoint(button));
      Hold();
      window_->ReleaseButton(button);
    } else if (roll < 20) {  // a left click on the computer's first mark
      Press(1, {Between(288, 319), Between(216, 239)});
      Hold();
      window_->ReleaseButton(1);
    } else if (roll < 30) {  // a click beside the window
      const int button = AnyButton();
      Press(button, OutsidePoint(1));
      Hold();
      window_->ReleaseButton(button);
    } else if (roll < 42) {  // a drag out of the window, sometimes back in
      const int button = AnyButton();
      Press(button, InsidePoint(button));
      Hold();
      for (int steps = Between(1, 3); steps > 0; steps--) {
        const auto [x, y] = OutsidePoint(50);
        window_->MovePointer(x, y);
        if (Pick(3) == 0) TypeRandomKey();
        Hold();
      }
      if (Pick(3) == 0) {
        const auto [x, y] = InsidePoint(0);
        window_->MovePointer(x, y);
      }
      window_->ReleaseButton(button);
    } else if (roll < 47) {  // two buttons at once, let go in either order
      const int first = AnyButton(), second = first == 1 ? 3 : 1;
      Press(first, InsidePoint(1));
      Hold();
      window_->PressButton(second);
      Hold();
      const bool firstUpFirst = Pick(2) == 0;
      window_->ReleaseButton(firstUpFirst ? first : second);
      Hold();
      window_->ReleaseButton(firstUpFirst ? second : first);
    } else if (roll < 52) {  // the pointer wanders
      const auto [x, y] = Pick(2) == 0 ? InsidePoint(0) : OutsidePoint(1);
      window_->MovePointer(x, y);
    } else {  // a key
      TypeRandomKey();
    }
    // A person's hand needs a moment between one gesture and the next. The
    // game polls the button as a state: a click that begins and ends between
    // two of its polls is never seen, and on a busy machine the game's thread
    // can be kept off the processor for tens of milliseconds. Gestures at the
    // machine's speed would then make the plain click below, taken for the
    // release of a press the game saw, go unanswered.
    window_->Sync();
    Pause(Between(30, 60));
  }

  // Floods the game with gestures, checking every so often that a plain click
  // still makes a move, then plays it to its end and checks how it ended.
  void FloodUntilTheGameEnds() {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    std::string line;
    bool lineCame = false;
    for (int action = 1; action <= 400 && !lineCame; action++) {
      SCOPED_TRACE("action " + std::to_string(action));
      Act();
      if (HasFatalFailure()) return;
      lineCame = game_->ReadLine(line, 0);
      // Every so often a plain click on an empty cell must make a move at once:
      // no button may be left held and no press left half taken.
      if (!lineCame && action % 40 == 0 && !MoveOnEmptyCell(true)) {
        // The computer's answer to that click may have made five, and a key
        // still queued ended the program before its window showed the cross.
        const bool ended = game_->HasEnded();
        lineCame = game_->ReadLine(line, ended ? AnswerMs : 0);
        ASSERT_TRUE(lineCame) << "a click on an empty cell was not taken: " << missedMove_
                              << (ended ? "; the game ended: " + Describe(game_->Wait(AnswerMs)) : std::string());
      }
      // After many turns the computer's marks fill the board and can make five;
      // keys still queued then serve as the final key, and the program ends at
      // once. Its line is in the pipe by then, but maybe not yet read.
      if (!lineCame && game_->HasEnded()) {
        lineCame = game_->ReadLine(line, AnswerMs);
        ASSERT_TRUE(lineCame) << "ended in the flood without a result line: "
                              << Describe(game_->Wait(AnswerMs));
      }
    }
    // Usually the game outlives the flood: Esc goes in behind whatever keys are
    // still queued, and moves on empty cells use those keys up until it is read.
    if (!lineCame) {
      Key("Escape");
      lineCame = PlayUntilResultLine(45, line, true);
    }
    ASSERT_TRUE(lineCame) << "no result line; " << Describe(game_->Wait(AnswerMs));
    EXPECT_TRUE(IsResultLine(program_, line)) << line;

    // The game waits for one key, unless keys were still queued when it ended
    // (as when a five came before Esc was read): then it has ended already.
    Pause(300);
    if (!game_->HasEnded()) window_->TapKey("space");
    const ChildResult result = game_->Wait(AnswerMs);
    ASSERT_TRUE(result.exited) << Describe(result);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, "");
  }
};

TEST_F(Flood, RandomPressesDragsAndKeysNeitherKillNorJamTheGame) { FloodUntilTheGameEnds(); }

// A click in the window and, straight after it, a press beside the window, at
// machine speed. The press beside the window is no press in the window: it
// must never mark a cell (SDL's pointer grab, still held from the click, once
// let it land on the edge column), and its release, which never reaches the
// window, must not swallow the next click.
TEST_F(Abuse, APressBesideTheWindowRightAfterAClickInItMarksNoCellAndJamsNothing) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  // Beside row 12 of column 1. That cell fails NeverFive, so the plain clicks
  // below never choose it while another cell is free: a cross there could
  // only come from the press beside the window.
  constexpr int Row = 12, RowMiddle = (Row - 1) * 24 + 12;
  ASSERT_FALSE(NeverFive(1, Row));
  for (int round = 1; round <= 20; round++) {
    SCOPED_TRACE("round " + std::to_string(round));
    window_->MovePointer(304, 228);  // the computer's first mark: a press there is used up
    window_->PressButton(1);
    window_->ReleaseButton(1);
    window_->MovePointer(-150, RowMiddle);
    window_->PressButton(1);
    window_->ReleaseButton(1);
    window_->Sync();
    ASSERT_TRUE(MoveOnEmptyCell(true)) << "a click on an empty cell was not taken: " << missedMove_;
    ASSERT_NE(window_->PixelAt(16, RowMiddle), White) << "the press beside the window made a move";
    std::string line;
    ASSERT_FALSE(game_->ReadLine(line, 0)) << line;
  }
}

// --- ending the program at each stage of a game ---

enum class Stage {
  Started,     // the first picture is up, no press yet
  PressHeld,   // the left button is held on an empty cell
  Playing,     // a move has been made; the game waits for the next press
  FinalWait,   // the result line is out; the game waits for its last key
};

enum class Ending { CloseButton, Sigterm, Sigint };

struct EndCase {
  const char* name;
  Stage stage;
  Ending ending;
};

class EndAtStage : public Abuse, public testing::WithParamInterface<EndCase> {
 protected:
  void ReachStage(Stage stage) {
    switch (stage) {
      case Stage::Started:
        break;
      case Stage::PressHeld:
        window_->MovePointer(16, 12);  // cell (1, 1), empty at the start
        window_->PressButton(1);
        window_->Sync();
        Pause(100);  // the game has seen it and waits for the release
        break;
      case Stage::Playing:
        ASSERT_TRUE(MoveOnEmptyCell()) << missedMove_;
        break;
      case Stage::FinalWait: {
        Key("Escape");  // read by the second turn, which then ends the game
        std::string line;
        ASSERT_TRUE(PlayUntilResultLine(4, line));
        EXPECT_EQ(line, ResultLine("0 VOITTI!"));
        Pause(200);  // into the wait for the last key
        ASSERT_FALSE(game_->HasEnded()) << Describe(game_->Wait(0));
        break;
      }
    }
  }

  void End(Ending ending) {
    switch (ending) {
      case Ending::CloseButton:
        CloseWindow();
        break;
      case Ending::Sigterm:
        game_->SendSignal(SIGTERM);
        break;
      case Ending::Sigint:
        game_->SendSignal(SIGINT);
        break;
    }
  }
};

TEST_P(EndAtStage, EndsAtOnceWithStatus0AndNoFurtherOutput) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ReachStage(GetParam().stage);
  if (HasFatalFailure()) return;
  // At every stage the game rests while it waits: it ends all the same.
  EXPECT_TRUE(GameRests(40));
  End(GetParam().ending);
  const ChildResult result = game_->Wait(EndMs);
  ASSERT_TRUE(result.exited) << Describe(result);
  EXPECT_EQ(result.exitStatus, 0);
  // No result line but the one a finished game wrote, which was read already.
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_EQ(result.standardError, "");
}

const EndCase EndCases[] = {
    {"ClosedBeforeTheFirstPress", Stage::Started, Ending::CloseButton},
    {"ClosedWhileAPressIsHeld", Stage::PressHeld, Ending::CloseButton},
    {"ClosedWhileTheLastKeyIsAwaited", Stage::FinalWait, Ending::CloseButton},
    {"SigtermDuringPlay", Stage::Playing, Ending::Sigterm},
    {"SigintDuringPlay", Stage::Playing, Ending::Sigint},
    {"SigintWhileAPressIsHeld", Stage::PressHeld, Ending::Sigint},
    {"SigtermWhileTheLastKeyIsAwaited", Stage::FinalWait, Ending::Sigterm},
};
INSTANTIATE_TEST_SUITE_P(Stages, EndAtStage, testing::ValuesIn(EndCases),
                         [](const testing::TestParamInfo<EndCase>& endCase) {
                           return std::string(endCase.param.name);
                         });

// --- the display going away ---

// The X server ending (in the "wayland." copies, the compositor), or the
// program signalled, at moments of its start and in the middle of a game.
// Either way it ends within two seconds. When the display went, it says so
// in one line of its own and ends with status 1: while the window is still
// opening, as a window that could not be opened.
enum class Blow { DisplayGoes, Sigterm };

struct LossCase {
  const char* name;
  int afterStartMs;  // -1: once a move has been made
  Blow blow;
};

class LostDisplay : public Abuse, public testing::WithParamInterface<LossCase> {
 protected:
  // The game on a display of its own, not waited for.
  void Launch() {
    ChildSpec launch = program_.launch;
    xvfb_ = std::make_unique<XvfbServer>(1024, 768);
    if (OnWayland()) {
      weston_ = std::make_unique<WestonServer>(xvfb_->Display(), 1024, 768);
      launch.environment.emplace_back("WAYLAND_DISPLAY", weston_->WaylandDisplay());
      launch.environment.emplace_back("XDG_RUNTIME_DIR", weston_->RuntimeDirectory());
      launch.unsetEnvironment.push_back("DISPLAY");
    } else {
      launch.environment.emplace_back("DISPLAY", xvfb_->Display());
      launch.unsetEnvironment.push_back("WAYLAND_DISPLAY");
      launch.unsetEnvironment.push_back("WINDOWID");  // a terminal of another display
    }
    game_ = std::make_unique<ChildProcess>(launch);
  }

  // The window driver goes first: its own connection would end the test.
  void TakeTheDisplayAway() {
    if (OnWayland()) {
      weston_.reset();
    } else {
      window_.reset();
      xvfb_.reset();
    }
  }
};

TEST_P(LostDisplay, EndsTheProgramAtOnceAsItSays) {
  const LossCase& loss = GetParam();
  if (loss.afterStartMs < 0) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(MoveOnEmptyCell()) << missedMove_;
  } else {
    Launch();
    Pause(loss.afterStartMs);
  }
  if (loss.blow == Blow::Sigterm) {
    game_->SendSignal(SIGTERM);
  } else {
    TakeTheDisplayAway();
  }
  const ChildResult result = game_->Wait(2000);
  ASSERT_FALSE(result.timedOut) << "still running 2 s later; " << Describe(result);
  EXPECT_EQ(result.standardOutput, "");
  if (loss.blow == Blow::Sigterm) {
    // Straight after the start the signal can come before the program has
    // taken it over: then it ends as SIGTERM ends any program.
    EXPECT_TRUE((result.exited && result.exitStatus == 0) || (result.signalled && result.signal == SIGTERM))
        << Describe(result);
    EXPECT_EQ(result.standardError, "");
    return;
  }
  ASSERT_TRUE(result.exited) << Describe(result);
  EXPECT_EQ(result.exitStatus, 1);
  if (loss.afterStartMs < 0) {
    EXPECT_EQ(result.standardError, DisplayWentAway);
  } else {
    EXPECT_TRUE(result.standardError == DisplayWentAway || result.standardError == NotInGraphicsMode)
        << result.standardError;
  }
}

const LossCase LossCases[] = {
    {"DisplayGoes5MsAfterTheStart", 5, Blow::DisplayGoes},
    {"DisplayGoes20MsAfterTheStart", 20, Blow::DisplayGoes},
    {"DisplayGoes50MsAfterTheStart", 50, Blow::DisplayGoes},
    {"DisplayGoesMidGame", -1, Blow::DisplayGoes},
    {"Sigterm5MsAfterTheStart", 5, Blow::Sigterm},
    {"Sigterm20MsAfterTheStart", 20, Blow::Sigterm},
    {"Sigterm50MsAfterTheStart", 50, Blow::Sigterm},
};
INSTANTIATE_TEST_SUITE_P(Moments, LostDisplay, testing::ValuesIn(LossCases),
                         [](const testing::TestParamInfo<LossCase>& loss) { return std::string(loss.param.name); });

// --- no window to be had ---

TEST(NoWindowTest, TheProgramReportsTheMissingGraphicsModeAndEndsWithStatus1) {
  ExpectEachUnusableDisplayEndsWithStatus1(GameProgram());
}

}  // namespace
