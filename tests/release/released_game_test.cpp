// The Windows program of a release as a player gets it, installed by the
// installer or unpacked from the portable zip (FIVE_WINDOWS_PROGRAM), played
// under Wine in a private Xvfb: its first picture pixel for pixel, one cross,
// and the window closed. The game's own window tests play the build's
// program at length; this checks that the release holds a program that plays.
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "expected_pictures.h"
#include "game_session.h"

namespace {

class ReleasedGame : public GameSession {};

TEST_F(ReleasedGame, ShowsTheBoardTakesACrossAndCloses) {
  const char* exe = getenv("FIVE_WINDOWS_PROGRAM");
  ASSERT_TRUE(exe != nullptr && *exe != '\0') << "FIVE_WINDOWS_PROGRAM names no program";
  ASSERT_EQ(access(exe, F_OK), 0) << exe;
  ASSERT_NO_FATAL_FAILURE(StartGame());
  // The installed and the portable program's pictures are told apart.
  const char* copy = getenv("FIVE_RELEASE_COPY");
  EXPECT_EQ(SettledDifference(FirstPictureImage(), std::string(copy != nullptr ? copy : "") + "-first"), "")
      << "unlike DrawBoard's first picture";
  PlayOneCrossAndClose();
}

}  // namespace
