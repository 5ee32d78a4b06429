// The Windows program in a console window of its own, as Windows gives a
// console program started from its desktop: wineconsole, under Wine in a
// private Xvfb. The game's window opens beside that console, not over it.
//
// Where Wine's console differs from Windows': wineconsole's window is drawn
// by Wine and placed where Wine puts a new window (here, with no window
// manager, near the screen's top-left corner), where Windows' console host
// places its own by its defaults, with the invisible resize edges that
// Windows 10 and later give a frame (Wine's have none). Started from cmd.exe
// the program shares cmd's console instead, and goes beside that the same way.
#include <string>

#include <gtest/gtest.h>

#include "game_session.h"
#include "window_driver.h"
#include "window_expectations.h"

namespace {

std::string Place(const ScreenRect& area) {
  return std::to_string(area.width) + "x" + std::to_string(area.height) + "+" + std::to_string(area.left) + "+" +
         std::to_string(area.top);
}

// wineconsole names its window after the program it runs, as Windows sees
// the path: on drive Z:, Wine's whole file system.
std::string ConsoleCaption(const std::string& program) {
  std::string caption = "Z:" + program;
  for (char& c : caption)
    if (c == '/') c = '\\';
  return caption;
}

class ConsoleWindow : public GameSession {};

TEST_F(ConsoleWindow, TheGameOpensBesideItsConsole) {
  ASSERT_TRUE(program_.windows) << "for the Windows program only (FIVE_WINDOWS_PROGRAM)";
  ChildSpec launch = program_.launch;  // tools/wine-run PREFIX PROGRAM
  const std::string program = launch.arguments.back();
  launch.arguments.insert(launch.arguments.end() - 1, "wineconsole");
  constexpr int ScreenWidth = 1920, ScreenHeight = 1080;
  ASSERT_NO_FATAL_FAILURE(StartOnScreen(launch, StartMs, ScreenWidth, ScreenHeight));
  WindowDriver console(xvfb_->Display());
  ASSERT_TRUE(console.FindWindow(ConsoleCaption(program), StartMs)) << game_->StandardErrorSoFar();
  const ScreenRect game = window_->FrameOnScreen(), shown = console.FrameOnScreen();
  EXPECT_FALSE(game.Overlaps(shown)) << "the game's window at " << Place(game) << " covers its console at "
                                     << Place(shown);
  EXPECT_TRUE(game.left >= 0 && game.top >= 0 && game.left + game.width <= ScreenWidth &&
              game.top + game.height <= ScreenHeight)
      << "the game's window at " << Place(game) << " is not whole on the screen";
  PlayOneCrossAndClose();
}

}  // namespace
