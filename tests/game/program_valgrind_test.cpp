// The real program under Valgrind in a private Xvfb: a short game played
// through the X server must end normally with no memory error and no leak of
// its own. Leaks of the system libraries beneath SDL are suppressed by name in
// VALGRIND_SUPPRESSIONS, each with its reason.
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "game_session.h"
#include "window_driver.h"
#include "window_expectations.h"
#include "xvfb_server.h"

namespace {

constexpr int ValgrindErrorStatus = 99;  // not a status the program itself gives
// Everything is some 20 to 50 times slower under Valgrind.
constexpr int SlowStartMs = 120000;
constexpr int AnswerMs = 30000;

class ProgramUnderValgrind : public GameSession {
 protected:
  void Start() {
    ChildSpec launch;
    launch.program = VALGRIND;
    launch.arguments = {"--error-exitcode=" + std::to_string(ValgrindErrorStatus),
                        "--leak-check=full",
                        "--errors-for-leak-kinds=definite,indirect",
                        "--child-silent-after-fork=yes",
                        // Valgrind runs one thread at a time; without fair
                        // scheduling the game's busy poll can starve the window
                        // thread, and clicks are never taken in.
                        "--fair-sched=yes",
                        "--suppressions=" VALGRIND_SUPPRESSIONS,
                        FIVEINAROW};
    StartOnScreen(launch, SlowStartMs, 1024, 768);
  }

  // Clicks an empty cell until its cross shows. The press is held long, as the
  // slowed game may poll the button seldom; one it missed is made again.
  bool Move(int column, int row) {
    const int x = (column - 1) * 32 + 16, y = (row - 1) * 24 + 12;
    for (int attempt = 0; attempt < 3; attempt++) {
      window_->MovePointer(x, y);
      window_->PressButton(1);
      window_->Sync();
      Pause(500);
      window_->ReleaseButton(1);
      window_->Sync();
      if (Eventually([&] { return window_->PixelAt(x, y) == White; }, AnswerMs)) return true;
    }
    return false;
  }

  // A cell that shows neither mark: the computer's moves land at random.
  bool Empty(int column, int row) {
    const int left = (column - 1) * 32, top = (row - 1) * 24;
    return window_->PixelAt(left + 16, top + 12) != White && window_->PixelAt(left + 1, top + 12) != White;
  }

};

TEST_F(ProgramUnderValgrind, PlaysAGameToItsEndWithoutMemoryErrors) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // The first turn has read its key already: Esc ends the game after the second.
  Key("Escape");
  ASSERT_TRUE(Move(2, 2));
  const int row = Empty(4, 17) ? 17 : 18;  // the computer holds one cell at most
  ASSERT_TRUE(Move(4, row));
  std::string line;
  ASSERT_TRUE(game_->ReadLine(line, AnswerMs)) << game_->StandardErrorSoFar();
  EXPECT_EQ(line, "0 VOITTI!");
  Key("space");
  const ChildResult result = game_->Wait(AnswerMs);
  ASSERT_TRUE(result.exited) << Describe(result);
  EXPECT_EQ(result.exitStatus, 0) << result.standardError;
}

}  // namespace
