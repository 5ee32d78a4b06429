// The game as the Debian package installed it: the program opens its window
// in a private Xvfb, shows the board, takes a click and ends when the window
// is closed, as the window tests of the build's own program check at length.
#include <gtest/gtest.h>

#include "game_session.h"

namespace {

class InstalledGame : public GameSession {};

TEST_F(InstalledGame, OpensItsWindowPlaysAndCloses) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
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
