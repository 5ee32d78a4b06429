#pragma once
// The whole program in a private Xvfb of its own, played through the X server
// as a person plays it: the Linux build, or the Windows build under Wine
// (program_under_test.h).
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "picture_report.h"
#include "thread_run_time.h"
#include "program_under_test.h"
#include "weston_server.h"
#include "window_driver.h"
#include "window_expectations.h"
#include "xvfb_server.h"

#ifndef FIVE_BINARY_DIR
#define FIVE_BINARY_DIR "."
#endif
#ifndef WINE_PREFIX
#define WINE_PREFIX ""
#endif

// The Linux build, or, in the "wine." copies of the tests that ctest runs with
// FIVE_WINDOWS_PROGRAM naming the .exe, the Windows build under Wine, in a
// Wine prefix of the tests' own. Test targets that include this define
// FIVEINAROW, and for the Windows build WINE_RUN (tools/wine-run), WINE_PREFIX
// and WINE_SERVER.
inline ProgramUnderTest GameProgram(const std::string& winePrefix = WINE_PREFIX) {
  ProgramUnderTest program;
  const char* exe = getenv("FIVE_WINDOWS_PROGRAM");
  (void)winePrefix;  // only the Windows build runs in one
  if (exe == nullptr || *exe == '\0') {
    program.launch.program = FIVEINAROW;
    return program;
  }
#ifdef WINE_RUN
  program.launch.program = WINE_RUN;
  program.launch.arguments = {winePrefix, exe};
  for (const char* step : {"-k", "-w"}) {
    ChildSpec stop;
    stop.program = WINE_SERVER;
    stop.arguments = {step};
    stop.environment = {{"WINEPREFIX", winePrefix}};
    program.cleanUp.push_back(stop);
  }
#endif
  program.lineEnd = "\r\n";
  program.windows = true;
  return program;
}

// Where a failing picture test leaves its images, and under what name: the
// test's own, as the copy it runs as ("x11", "wayland", "wine"), followed by
// what was looked at.
constexpr char FailedPictureFolder[] = FIVE_BINARY_DIR "/picture-failures";
inline std::string FailedPictureName(const std::string& copy, const std::string& what) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = copy + "." + test->test_suite_name() + "." + test->name() + "." + what;
  for (char& c : name)
    if (c == '/') c = '_';  // parameterised tests
  return name;
}

class GameSession : public testing::Test {
 protected:
  ~GameSession() override {
    window_.reset();
    game_.reset();
    weston_.reset();
    program_.CleanUp();
  }

  // Starts the game on a fresh screen of this size, waits until its first
  // picture is complete and gives its window the focus.
  void StartGame(int screenWidth = 1024, int screenHeight = 768,
                 ChildSpec::Output output = ChildSpec::Output::Capture, const std::string& outputPath = "") {
    ChildSpec launch = program_.launch;
    launch.standardOutput = output;
    launch.standardOutputPath = outputPath;
    StartOnScreen(launch, StartMs, screenWidth, screenHeight);
  }

  // As StartGame, for a launch of the game (or of a tool that runs it) that is
  // given startMs to show its first picture.
  // The window opens with the picture enlarged `factor` times. On Wayland
  // that is the output's scale, and the screen's size is in points.
  void StartOnScreen(ChildSpec launch, int startMs, int screenWidth, int screenHeight, int factor = 1) {
    // On Wayland the screen has a strip right of weston's window, for the
    // pointer to come in from, and weston's window shows the output's device
    // pixels.
    if (OnWayland()) {
      xvfb_ = std::make_unique<XvfbServer>(screenWidth * factor + PointerStrip, screenHeight * factor);
    } else {
      xvfb_ = std::make_unique<XvfbServer>(screenWidth, screenHeight);
      ASSERT_NO_FATAL_FAILURE(DesktopReady());
    }
    LaunchOnScreen(launch, startMs, screenWidth, screenHeight, factor);
  }

  // As StartOnScreen, on the screen that xvfb_ already has.
  void LaunchOnScreen(ChildSpec launch, int startMs, int screenWidth, int screenHeight, int factor = 1) {
    // A terminal's window that the test's own environment names is on
    // another display.
    launch.unsetEnvironment.push_back("WINDOWID");
    if (OnWayland()) {
      ASSERT_NO_FATAL_FAILURE(StartOnWayland(launch, startMs, screenWidth, screenHeight, factor));
    } else {
      launch.environment.emplace_back("DISPLAY", xvfb_->Display());
      // A scale of the caller's own desktop would change the window's size.
      launch.unsetEnvironment.insert(launch.unsetEnvironment.end(), {"WAYLAND_DISPLAY", "GDK_SCALE"});
      game_ = std::make_unique<ChildProcess>(launch);
      window_ = std::make_unique<WindowDriver>(xvfb_->Display());
      ASSERT_TRUE(window_->FindWindow(Caption, startMs)) << game_->StandardErrorSoFar();
    }
    // The window shows the first picture as it is drawn, and a present may
    // come while DrawBoard is still halfway (the centre cell's ellipse is
    // drawn with column 10 of 20): a busy machine, such as one where Wine is
    // still setting itself up, shows such a half picture long enough to be
    // read. The last pixel the first DrawBoard adds is the bottom right end of
    // row 19's line in column 20, (639, 456): each drawing call changes the
    // frame whole, so once that pixel shows, all that came before it does too.
    ASSERT_TRUE(Eventually([&] {
      return window_->PixelAt(289 * factor, 228 * factor) == White &&
             window_->PixelAt(639 * factor, 456 * factor) == White;
    }, startMs)) << "no whole first picture at " << factor << "x in a window of " << window_->Width() << " x "
                 << window_->Height() << " (" << KeptPicture(window_->Capture(), "start") << "); "
                 << game_->StandardErrorSoFar();
    if (!OnWayland()) window_->Focus();
  }

  // Called once the desktop is there and before the program starts: for a
  // test to set the desktop up as it wants.
  virtual void DesktopReady() {}

  // Closes the window as a person does with its close button: on X through
  // the window manager's request, on Wayland with a click on the close button
  // of the title bar that SDL draws there (libdecor), right above the
  // picture's top-right corner.
  void CloseWindow() {
    if (!OnWayland()) {
      window_->RequestClose();
      return;
    }
    window_->MovePointer(window_->Width() - 12, -TitleBarHeight / 2);
    window_->PressButton(1);
    window_->Sync();
    Pause(40);
    window_->ReleaseButton(1);
    window_->Sync();
  }

  // A left click at window pixel (x, y), as a person makes one: begun once
  // the game has taken in what came before, held until it has seen it down,
  // then released.
  void HeldClick(int x, int y) {
    window_->MovePointer(x, y);
    window_->Sync();
    LetTheGameRun();
    window_->PressButton(1);
    window_->Sync();
    NoteGesture();
    Pause(40);
    LetTheGameRun();
    window_->ReleaseButton(1);
    window_->Sync();
    NoteGesture();
    KeepPointerOffThePicture();
  }

  // The game polls the button as a state; while nothing changes it rests, and
  // a button wakes it. So once its main thread has run since the last gesture
  // and the program rests again, it has taken that gesture in. Mostly that
  // takes no time at all, but a busy machine can keep the program off the
  // processor for longer than a person's click (a Wine prefix still setting
  // itself up: seen losing a 40 ms click, or merging it with a quick press
  // before it, in a new one). A person's click lasts about a tenth of a second
  // and comes well after the last, so the tests wait here, no more than a
  // person would, for what a person takes for granted. A program that has
  // ended has nothing to take in.
  void LetTheGameRun() {
    if (game_ == nullptr || game_->HasEnded()) return;
    WaitUntilTheProgramRests(GamePid(), gestureRunNs_, 300);
  }
  // The gesture just sent (a press or a release) wakes the game.
  void NoteGesture() {
    if (game_ != nullptr) gestureRunNs_ = MainThreadRunNs(GamePid());
  }
  // The game's process: the one started, unless that runs the game in turn.
  virtual pid_t GamePid() const { return game_->Pid(); }
  // The game thread's run time when the last gesture was sent.
  int64_t gestureRunNs_ = -1;

  // Whether the waiting game rests: each thread of the program (the game's,
  // the window's, and any that the window system started) ran for at most a
  // tenth of the time of `looks` pauses of 5 ms. A thread that polled without
  // pause would run for nearly all of it, or for its share of a busy machine.
  ::testing::AssertionResult GameRests(int looks = 200) {
    const std::map<pid_t, int64_t> before = ThreadRunNs(game_->Pid());
    const auto start = std::chrono::steady_clock::now();
    Pause(5 * looks);
    const std::map<pid_t, int64_t> after = ThreadRunNs(game_->Pid());
    const int64_t wallNs = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    if (before.empty() || after.empty() || game_->HasEnded()) return ::testing::AssertionFailure() << "the game has ended";
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    for (const auto& [thread, ranNs] : after) {
      const auto earlier = before.find(thread);
      const int64_t ran = ranNs - (earlier != before.end() ? earlier->second : 0);
      if (ran * 10 <= wallNs) continue;
      if (result) result = ::testing::AssertionFailure();
      result << "thread " << thread << " (" << ThreadName(game_->Pid(), thread) << ") ran " << ran / 1000000
             << " ms of " << wallNs / 1000000 << " ms; ";
    }
    return result;
  }

  // weston draws the pointer into the desktop that the tests read back, where
  // it would hide pixels of the picture (X keeps it out of a window's pixels).
  void KeepPointerOffThePicture() {
    if (OnWayland()) window_->MovePointer(-40, 100);
  }

  // A key, given the time to reach the game's queue before the next click.
  void Key(const std::string& keysym) {
    EXPECT_TRUE(window_->TapKey(keysym)) << keysym;
    window_->Sync();
    Pause(40);
  }

  // A cross in the top-left cell (its diagonals meet at (16, 12)), then the
  // window closed as a person closes it: the program ends at once with
  // status 0 and writes nothing.
  void PlayOneCrossAndClose() {
    HeldClick(16, 12);
    EXPECT_TRUE(Eventually([&] { return window_->PixelAt(16, 12) == White; })) << "no cross where clicked";
    CloseWindow();
    const ChildResult result = game_->Wait(DefaultAnswerMs);
    ASSERT_TRUE(result.exited) << Describe(result);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, "");
  }

  // In the game's wait for its last key: the key ends it with status 0, and
  // nothing more comes on either output.
  void ExpectTheKeyToEndIt(const std::string& keysym, int waitMs = DefaultAnswerMs) {
    Key(keysym);
    const ChildResult result = game_->Wait(waitMs);
    ASSERT_TRUE(result.exited) << Describe(result);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, "");
  }

  // Empty when the window shows exactly `expected`. Otherwise the images of
  // the difference are written (picture_report.h) under the name of this
  // test, as the copy it runs as, followed by `what`, and the message says
  // where they are and where the pictures differ.
  std::string ShownDifference(const RgbImage& expected, const std::string& what) {
    return ReportedDifference(window_->Capture(), expected, what);
  }
  // The same once the window has settled: empty as soon as it shows
  // `expected`, otherwise the difference it still shows after waitMs. Wine
  // repaints its window when the focus comes (StartGame gives it), and a
  // picture read meanwhile can be half drawn.
  std::string SettledDifference(const RgbImage& expected, const std::string& what,
                                int waitMs = DefaultAnswerMs) {
    RgbImage shown;
    if (Eventually([&] { return SamePicture(shown = window_->Capture(), expected); }, waitMs)) return "";
    return ReportedDifference(shown, expected, what);
  }
  std::string ReportedDifference(const RgbImage& shown, const RgbImage& expected, const std::string& what) const {
    return PictureDifference(FailedPictureFolder, FailedPictureName(Copy(), what), shown, expected);
  }
  std::string Copy() const { return program_.windows ? "wine" : OnWayland() ? "wayland" : "x11"; }
  // Where a picture that showed no expected one is kept, for a failure's
  // message: in the failures' folder, under the test's name and `what`.
  std::string KeptPicture(const RgbImage& shown, const std::string& what) const {
    const std::string path = std::string(FailedPictureFolder) + "/" + FailedPictureName(Copy(), what) + ".png";
    std::error_code ignored;
    std::filesystem::create_directories(FailedPictureFolder, ignored);
    return WritePng(path, shown) ? path : "not kept";
  }

  // The result line as ReadLine gives it: "0 VOITTI!" with what is left of
  // the line end.
  std::string ResultLine(const std::string& text) const { return program_.ReadAs(text); }

  ProgramUnderTest program_ = GameProgram();
  // The "wayland." copies of the window tests play the Linux build on a
  // Wayland compositor (weston, shown in the private Xvfb) instead of on X.
  static bool OnWayland() {
    const char* desktop = getenv("FIVE_DESKTOP");
    return desktop != nullptr && std::string(desktop) == "wayland";
  }

  static constexpr int TitleBarHeight = 24;
  static constexpr int PointerStrip = 64;

  // The game as the only client of a fresh weston on the Xvfb, with no X
  // display of its own, its output at this scale. The window driver then
  // looks at weston's window, narrowed to where the game's picture shows
  // inside it.
  void StartOnWayland(ChildSpec launch, int startMs, int width, int height, int scale) {
    weston_ = std::make_unique<WestonServer>(xvfb_->Display(), width, height, scale);
    ASSERT_NO_FATAL_FAILURE(DesktopReady());
    launch.environment.emplace_back("WAYLAND_DISPLAY", weston_->WaylandDisplay());
    launch.environment.emplace_back("XDG_RUNTIME_DIR", weston_->RuntimeDirectory());
    launch.unsetEnvironment.push_back("DISPLAY");
    game_ = std::make_unique<ChildProcess>(launch);
    window_ = std::make_unique<WindowDriver>(xvfb_->Display());
    ASSERT_TRUE(window_->FindWindow(WestonServer::OutputCaption(), startMs)) << weston_->Log();
    const int desktopWidth = window_->Width(), desktopHeight = window_->Height();
    window_->MovePointer(desktopWidth - 1, desktopHeight - 1);  // off where the window opens
    int left = -1, top = -1;
    RgbImage desktop;
    if (!Eventually([&] { return FindFirstPicture(desktop = window_->Capture(), left, top, scale); }, startMs)) {
      FAIL() << "no first picture at " << scale << "x on weston's desktop (" << KeptPicture(desktop, "desktop")
             << "); " << game_->StandardErrorSoFar();
    }
    window_->NarrowTo(left, top, 640 * scale, 480 * scale);
    shownFactor_ = scale;
    const int emptyCellX = EmptyCellX * scale, emptyCellY = EmptyCellY * scale;
    // Seen with weston 10: a press straight after the pointer jumped onto a
    // window still went to what was under the pointer before.
    window_->SettlePointerFor(25);
    // weston's X11 backend places its pointer where the X pointer comes into
    // its window, and follows it from there; until then presses went to the
    // desktop's top-left corner. In from the strip beside it, until weston
    // draws its pointer where the X pointer is: over an empty cell's middle.
    ASSERT_TRUE(Eventually([&] {
      window_->MovePointer(desktopWidth + PointerStrip / 2 - left, desktopHeight / 2 - top);
      window_->MovePointer(emptyCellX, emptyCellY);
      return PointerShownAt(emptyCellX, emptyCellY);
    }, startMs)) << "weston does not follow the pointer";
    KeepPointerOffThePicture();
    // weston draws its pointer into the picture that the tests read back, and
    // takes it away only when it next redraws: a picture read at once could
    // still show it over that cell.
    ASSERT_TRUE(Eventually([&] { return !PointerShownAt(emptyCellX, emptyCellY); }, startMs))
        << "weston still shows its pointer over the picture";
  }
  // The factor of the picture that the window driver's area shows on Wayland.
  int shownFactor_ = 1;

  // The middle of cell (3, 3), which the first picture leaves black.
  static constexpr int EmptyCellX = 80, EmptyCellY = 60;

  // Whether the picture shows something other than black right below and
  // right of this pixel of an empty cell, where a pointer's arrow would be.
  bool PointerShownAt(int x, int y) {
    const RgbImage picture = window_->Capture();
    if (picture.width != 640 * shownFactor_) return false;
    for (int dy = 0; dy < 10; ++dy)
      for (int dx = 0; dx < 8; ++dx)
        if (picture.At(x + dx, y + dy) != Black) return true;
    return false;
  }

  // Where a desktop shows the first picture of a game, enlarged `factor`
  // times: the top-left corner of a grid of 20 x 20 white cell frames.
  static bool FindFirstPicture(const RgbImage& desktop, int& left, int& top, int factor) {
    const auto white = [&](int x, int y) { return desktop.At(x, y) == White; };
    const int cellWidth = 32 * factor, cellHeight = 24 * factor;
    for (int y = 0; y + 480 * factor <= desktop.height; ++y) {
      for (int x = 0; x + 640 * factor <= desktop.width; ++x) {
        bool grid = true;
        for (int row = 0; row < 20 && grid; ++row) {
          for (int column = 0; column < 20 && grid; ++column) {
            // a corner, and the middles of the frame's top and left edges
            const int cornerX = x + cellWidth * column, cornerY = y + cellHeight * row;
            grid = white(cornerX, cornerY) && white(cornerX + cellWidth / 2, cornerY) &&
                   white(cornerX, cornerY + cellHeight / 2);
          }
        }
        if (grid) {
          left = x;
          top = y;
          return true;
        }
      }
    }
    return false;
  }

  std::unique_ptr<XvfbServer> xvfb_;
  std::unique_ptr<WestonServer> weston_;
  std::unique_ptr<ChildProcess> game_;
  std::unique_ptr<WindowDriver> window_;
};
