// The game as the Debian package installed it: the program opens its window
// in a private Xvfb, shows the board, takes a click and ends when the window
// is closed, as the window tests of the build's own program check at length.
#include <gtest/gtest.h>

#include "game_session.h"

namespace {

class InstalledGame : public GameSession {};

TEST_F(InstalledGame, OpensItsWindowPlaysAndCloses) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  PlayOneCrossAndClose();
}

}  // namespace
