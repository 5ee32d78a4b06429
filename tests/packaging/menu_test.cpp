// The game as the desktop menu starts it: the installed desktop entry's Exec,
// in a terminal because it says Terminal=true, run as a menu runs it
// (xterm -e), under a window manager (openbox) in a private Xvfb. The game's
// window opens beside the terminal, never over its text; once the game is
// over the terminal shows the result line, and still does after the final
// key, until Enter closes it.
//
// Where this differs from a desktop: openbox places the terminal (in the
// middle of the screen, as it places every new window there) and honours
// the place the game's window asks for, as window managers mostly do; other
// window managers place windows their own way. Xvfb's one screen has no
// panels, so its work area is all of it; a screen of 1920 x 1080 has room
// right of a terminal of 80 x 24 there, one of 1080 x 1920 below it. xterm's
// colours, its title and a key that prints what
// it shows to a file are set as a person sets theirs, in X resources; the
// command line is the menu's.
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board_play.h"
#include "child_process.h"
#include "picture_report.h"
#include "window_driver.h"
#include "window_expectations.h"
#include "xvfb_server.h"

#ifndef DESKTOP_ENTRY
#error DESKTOP_ENTRY names the installed desktop entry
#endif
#ifndef PROGRAM_FOLDER
#error PROGRAM_FOLDER names the folder of the installed programs, as PATH has it
#endif

namespace {

// What the launcher says before the game and after it.
constexpr char LauncherFirstLine[] = "The result shows here; a key in the game's window then closes it.";
constexpr char LauncherLastLine[] = "Press Enter to close this terminal.";

// The terminal's own colours, which neither the board (black and white) nor
// openbox's frames show, its title, and the key that prints what it shows.
const Rgb Ink{0x1a, 0x5f, 0x1a};
const Rgb Paper{0xff, 0xf8, 0xdc};
constexpr char TerminalTitle[] = "terminal of the menu test";
constexpr char PrintKey[] = "F12";

struct DesktopEntry {
  std::vector<std::string> exec;  // the command line, its field codes left out
  bool terminal = false;
};

// The [Desktop Entry] group's Exec and Terminal. Exec is split at blanks; an
// entry that quotes its arguments fails the test rather than being misread.
DesktopEntry ReadDesktopEntry(const std::string& path) {
  DesktopEntry entry;
  std::ifstream file(path);
  std::string line, group;
  while (std::getline(file, line)) {
    if (!line.empty() && line[0] == '[') group = line;
    if (group != "[Desktop Entry]") continue;
    if (line.rfind("Terminal=", 0) == 0) entry.terminal = line == "Terminal=true";
    if (line.rfind("Exec=", 0) != 0) continue;
    EXPECT_EQ(line.find('"'), std::string::npos) << line;
    std::istringstream words(line.substr(5));
    for (std::string word; words >> word;) {
      if (word[0] != '%') entry.exec.push_back(word);
    }
  }
  return entry;
}

// The rows a terminal printed, without the empty ones at the end.
std::vector<std::string> RowsOf(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream lines(text);
  for (std::string row; std::getline(lines, row);) rows.push_back(row);
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

std::string Joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += "\n  | " + row;
  return text;
}

std::string Place(const ScreenRect& area) {
  return std::to_string(area.width) + "x" + std::to_string(area.height) + "+" + std::to_string(area.left) + "+" +
         std::to_string(area.top);
}

struct MenuEnding {
  const char* name;
  bool byEsc;  // else by the person's five in a row
  const char* resultLine;
  int screenWidth, screenHeight;
};

void PrintTo(const MenuEnding& ending, std::ostream* out) { *out << ending.name; }

class FromTheMenu : public BoardPlay, public testing::WithParamInterface<MenuEnding> {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/five-menu-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    home_ = folder;
    std::ofstream resources(home_ + "/resources");
    resources << "XTerm*title: " << TerminalTitle << "\n"
              << "XTerm*foreground: #1a5f1a\nXTerm*background: #fff8dc\nXTerm*cursorColor: #1a5f1a\n"
              << "XTerm*printerCommand: cat > " << home_ << "/shown\n"
              << "XTerm*VT100.translations: #override <Key>" << PrintKey << ": print(noAttrs)\n";
  }
  ~FromTheMenu() override {
    terminal_.reset();
    window_.reset();
    game_.reset();  // the terminal: its going ends the launcher and the game with it
    windowManager_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }

  pid_t GamePid() const override { return gamePid_; }

  // openbox on a fresh screen of this size, then the desktop entry's command
  // in xterm, the game's window found and its first picture shown.
  void StartFromTheMenu(int screenWidth, int screenHeight) {
    xvfb_ = std::make_unique<XvfbServer>(screenWidth, screenHeight);
    // A home of the test's own, so that no setting of the person's reaches
    // openbox or xterm.
    const std::vector<std::pair<std::string, std::string>> desktop = {
        {"DISPLAY", xvfb_->Display()}, {"HOME", home_}, {"XDG_CONFIG_HOME", home_}, {"XDG_CACHE_HOME", home_}};
    ChildSpec windowManager;
    windowManager.program = "openbox";
    windowManager.environment = desktop;
    windowManager_ = std::make_unique<ChildProcess>(windowManager);
    terminal_ = std::make_unique<WindowDriver>(xvfb_->Display());
    ASSERT_TRUE(terminal_->WaitForWindowManager(StartMs)) << windowManager_->StandardErrorSoFar();

    const DesktopEntry entry = ReadDesktopEntry(DESKTOP_ENTRY);
    ASSERT_FALSE(entry.exec.empty()) << DESKTOP_ENTRY << " has no Exec";
    ASSERT_TRUE(entry.terminal) << DESKTOP_ENTRY << ": the result line shows in a terminal only";
    ChildSpec launch;
    launch.program = "xterm";
    launch.arguments = {"-e"};
    launch.arguments.insert(launch.arguments.end(), entry.exec.begin(), entry.exec.end());
    launch.environment = desktop;
    launch.environment.emplace_back("XENVIRONMENT", home_ + "/resources");
    const char* path = getenv("PATH");
    launch.environment.emplace_back("PATH", std::string(PROGRAM_FOLDER) + ":" + (path != nullptr ? path : ""));
    ASSERT_NO_FATAL_FAILURE(LaunchOnScreen(launch, StartMs, screenWidth, screenHeight));
    ASSERT_TRUE(terminal_->FindWindow(TerminalTitle, StartMs)) << game_->StandardErrorSoFar();
    gamePid_ = window_->ProcessId();
    ASSERT_GT(gamePid_, 0) << "the game's window names no process";
  }

  // Empty when every pixel that the screen shows of the terminal's text area
  // is of the terminal's own colours; else what covers it, with the images
  // written (the expected one: the terminal's pixels alone).
  std::string CoveredText(const std::string& when) {
    const ScreenRect text = terminal_->OnScreen();
    const RgbImage shown = terminal_->CaptureScreen(text);
    if (shown.pixels.empty()) return "the screen does not show the terminal at " + Place(text);
    RgbImage own = shown;
    int foreign = 0;
    for (Rgb& pixel : own.pixels) {
      if (pixel != Ink && pixel != Paper) {
        pixel = Paper;
        ++foreign;
      }
    }
    if (foreign == 0) return "";
    return std::to_string(foreign) + " pixels of the terminal's text at " + Place(text) +
           " are covered, the game's window framed at " + Place(window_->FrameOnScreen()) + "; " +
           PictureDifference(FailedPictureFolder, FailedPictureName("x11", when), shown, own);
  }

  // The rows the terminal shows, as it prints them: its printerCommand writes
  // each print to a file of its own.
  std::vector<std::string> TerminalRows() {
    const std::string path = home_ + "/shown";
    unlink(path.c_str());
    terminal_->Focus();
    EXPECT_TRUE(terminal_->TapKey(PrintKey));
    terminal_->Sync();
    // Whole once it is there and then stays the same for a while. A print
    // asked for while the window manager still moves the focus (the game's
    // window has just closed) can go to another window: TerminalShows asks
    // again.
    struct stat file {};
    off_t size = -1;
    int still = 0;
    Eventually([&] {
      Pause(20);
      const off_t now = stat(path.c_str(), &file) == 0 ? file.st_size : -1;
      still = now > 0 && now == size ? still + 1 : 0;
      size = now;
      return still >= 5;
    }, 1000);
    std::ifstream printed(path);
    std::stringstream text;
    text << printed.rdbuf();
    return RowsOf(text.str());
  }

  // Until the terminal shows the rows, or AnswerMs: false, with what it
  // shows in `shown`, when it never did.
  bool TerminalShows(const std::vector<std::string>& rows, std::vector<std::string>& shown) {
    return Eventually([&] { return (shown = TerminalRows()) == rows; }, DefaultAnswerMs);
  }

  std::string home_;
  std::unique_ptr<ChildProcess> windowManager_;
  std::unique_ptr<WindowDriver> terminal_;
  pid_t gamePid_ = -1;
};

TEST_P(FromTheMenu, TheResultLineStaysInViewBesideTheGameUntilEnter) {
  const MenuEnding& ending = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartFromTheMenu(ending.screenWidth, ending.screenHeight));
  // Read while the game's window is on top, as it opened; printing what the
  // terminal shows raises the terminal.
  EXPECT_EQ(CoveredText("opened"), "");
  std::vector<std::string> shown;
  EXPECT_TRUE(TerminalShows({LauncherFirstLine}, shown)) << "the terminal shows:" << Joined(shown);

  window_->Focus();
  if (ending.byEsc) {
    Key("Escape");
    ASSERT_TRUE(MoveInRow(1));
    ASSERT_TRUE(MoveInRow(20));
  } else {
    int row = 3, crosses = 0;
    for (int moves = 0; crosses < 4; moves++) {
      ASSERT_LT(moves, 60) << "no five after 60 moves";
      ASSERT_TRUE(MoveTowardsFive(row, crosses));
    }
  }
  EXPECT_EQ(CoveredText("over"), "");
  EXPECT_TRUE(TerminalShows({LauncherFirstLine, ending.resultLine}, shown))
      << "at the end of the game the terminal shows:" << Joined(shown);

  // The final key, in the game's window: the game ends, the terminal stays
  // with the result line in it.
  window_->Focus();
  Key("space");
  EXPECT_TRUE(Eventually([&] { return window_->Width() == 0; })) << "the game's window is still open";
  EXPECT_TRUE(TerminalShows({LauncherFirstLine, ending.resultLine, LauncherLastLine}, shown))
      << "after the final key the terminal shows:" << Joined(shown);
  EXPECT_FALSE(game_->HasEnded()) << "the terminal closed with the game";

  terminal_->Focus();
  EXPECT_TRUE(terminal_->TapKey("Return"));
  terminal_->Sync();
  const ChildResult closed = game_->Wait(DefaultAnswerMs);
  EXPECT_TRUE(closed.exited) << "Enter does not close the terminal; " << Describe(closed);
}

const MenuEnding MenuEndings[] = {
    {"EndedByEscOnAWideScreen", true, "0 VOITTI!", 1920, 1080},      // the game right of the terminal
    {"EndedByFiveInARowOnATallScreen", false, "1 VOITTI!", 1080, 1920},  // the game below it
};
INSTANTIATE_TEST_SUITE_P(Endings, FromTheMenu, testing::ValuesIn(MenuEndings),
                         [](const testing::TestParamInfo<MenuEnding>& ending) {
                           return std::string(ending.param.name);
                         });

// The launcher around a game that cannot open its window: its own two lines
// on standard output, the game's report on standard error, and the game's
// exit status. With no terminal to read, Enter is not waited for.
TEST(Launcher, EndsWithTheGamesStatusAroundItsOwnTwoLines) {
  ChildSpec launch;
  launch.program = std::string(PROGRAM_FOLDER) + "/fiveinarow-launcher";
  launch.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  const ChildResult result = RunChild(launch, DefaultAnswerMs);
  ASSERT_TRUE(result.exited) << Describe(result);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.standardOutput, std::string(LauncherFirstLine) + "\n" + LauncherLastLine);
  EXPECT_EQ(result.standardError, NotInGraphicsMode);
}

}  // namespace
