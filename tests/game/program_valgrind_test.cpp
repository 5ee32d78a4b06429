// The real program under Valgrind in a private Xvfb: a short game played
// through the X server must end normally with no memory error and no leak of
// its own. Leaks of the system libraries beneath SDL are suppressed by name in
// VALGRIND_SUPPRESSIONS, each with its reason.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "game_session.h"
#include "window_driver.h"
#include "window_expectations.h"
#include "xvfb_server.h"

namespace {

constexpr int ValgrindErrorStatus = 99;  // not a status the program itself gives
// The whole test's own deadline. Everything is some 20 to 50 times slower
// under Valgrind: the game takes about 4 s on an idle machine, 12 s on a
// quarter of one processor.
constexpr int TestMs = 60000;

class ProgramUnderValgrind : public GameSession {
 protected:
  // Starts the game under Valgrind on a screen of its own and waits for its
  // whole first picture (its first and last pixels, as StartOnScreen looks).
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
    xvfb_ = std::make_unique<XvfbServer>(1024, 768);
    launch.environment.emplace_back("DISPLAY", xvfb_->Display());
    launch.unsetEnvironment.push_back("WAYLAND_DISPLAY");
    game_ = std::make_unique<ChildProcess>(launch);
    window_ = std::make_unique<WindowDriver>(xvfb_->Display());
    ASSERT_TRUE(Comes([&] { return window_->FindWindow(Caption, 0); }, "window"));
    ASSERT_TRUE(Comes([&] { return window_->PixelAt(289, 228) == White && window_->PixelAt(639, 456) == White; },
                      "whole first picture"));
    window_->Focus();
  }

  // Waits until the condition holds. Fails once the program has ended, or
  // has rested for a second without it (a program that waits for input draws
  // nothing more), or the test's deadline has passed; never later.
  ::testing::AssertionResult Comes(const std::function<bool()>& condition, const std::string& what) {
    for (;;) {
      if (Eventually(condition, std::min(1000, MsLeft()))) return ::testing::AssertionSuccess();
      if (game_->HasEnded()) {
        return ::testing::AssertionFailure() << "no " << what << ": the program ended; " << Describe(game_->Wait(0));
      }
      if (MsLeft() == 0) return ::testing::AssertionFailure() << "no " << what << " within the test's deadline";
      if (GameRests() && !condition()) {
        return ::testing::AssertionFailure() << "no " << what << ": the program rests without it; "
                                             << game_->StandardErrorSoFar();
      }
    }
  }

  int MsLeft() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
  }
  const std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(TestMs);

  // Clicks an empty cell until its cross shows. The press is held long, as the
  // slowed game may poll the button seldom; one it missed, so that the game
  // rests without the cross, is made again.
  ::testing::AssertionResult Move(int column, int row) {
    const int x = (column - 1) * 32 + 16, y = (row - 1) * 24 + 12;
    ::testing::AssertionResult crossed = ::testing::AssertionFailure();
    for (int attempt = 0; attempt < 3 && !crossed && !game_->HasEnded() && MsLeft() > 0; attempt++) {
      window_->MovePointer(x, y);
      window_->PressButton(1);
      window_->Sync();
      Pause(500);
      window_->ReleaseButton(1);
      window_->Sync();
      crossed = Comes([&] { return window_->PixelAt(x, y) == White; },
                      "cross in cell (" + std::to_string(column) + ", " + std::to_string(row) + ")");
    }
    return crossed;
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
  ASSERT_TRUE(Comes([&] { return game_->ReadLine(line, 0); }, "result line"));
  EXPECT_EQ(line, "0 VOITTI!");
  Key("space");
  ASSERT_TRUE(Comes([&] { return game_->HasEnded(); }, "end after the final key"));
  const ChildResult result = game_->Wait(0);
  ASSERT_TRUE(result.exited) << Describe(result);
  EXPECT_EQ(result.exitStatus, 0) << result.standardError;
}

}  // namespace
