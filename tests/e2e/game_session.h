#pragma once
// The whole program in a private Xvfb of its own, played through the X server
// as a person plays it: the Linux build, or the Windows build under Wine
// (program_under_test.h).
#include <stdlib.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "program_under_test.h"
#include "thread_checked_build.h"
#include "window_driver.h"
#include "window_expectations.h"
#include "xvfb_server.h"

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

class GameSession : public testing::Test {
 protected:
  ~GameSession() override {
    window_.reset();
    game_.reset();
    program_.CleanUp();
  }

  // Starts the game on a fresh screen of this size, waits until its first
  // picture is complete and gives its window the focus.
  void StartGame(int screenWidth = 1024, int screenHeight = 768,
                 ChildSpec::Output output = ChildSpec::Output::Capture, const std::string& outputPath = "") {
    ChildSpec launch = program_.launch;
    launch.standardOutput = output;
    launch.standardOutputPath = outputPath;
#ifdef THREAD_CHECKED_BUILD
    // ThreadSanitizer holds a program with threads for a second before it may
    // end; how soon the program itself ends is what these tests look at.
    const char* options = getenv("TSAN_OPTIONS");
    launch.environment.emplace_back("TSAN_OPTIONS",
                                    std::string(options != nullptr ? options : "") + ":atexit_sleep_ms=0");
#endif
    StartOnScreen(launch, StartMs, screenWidth, screenHeight);
  }

  // As StartGame, for a launch of the game (or of a tool that runs it) that is
  // given startMs to show its first picture.
  // The window opens with the picture enlarged `factor` times.
  void StartOnScreen(ChildSpec launch, int startMs, int screenWidth, int screenHeight, int factor = 1) {
    xvfb_ = std::make_unique<XvfbServer>(screenWidth, screenHeight);
    launch.environment.emplace_back("DISPLAY", xvfb_->Display());
    launch.unsetEnvironment.push_back("WAYLAND_DISPLAY");
    game_ = std::make_unique<ChildProcess>(launch);
    window_ = std::make_unique<WindowDriver>(xvfb_->Display());
    ASSERT_TRUE(window_->FindWindow(Caption, startMs)) << game_->StandardErrorSoFar();
    // the first picture is complete once the centre cell's ellipse shows
    ASSERT_TRUE(Eventually([&] { return window_->PixelAt(289 * factor, 228 * factor) == White; }, startMs));
    window_->Focus();
  }

  // A left click at window pixel (x, y), held until the game has surely
  // polled it, then released.
  void HeldClick(int x, int y) {
    window_->MovePointer(x, y);
    window_->PressButton(1);
    window_->Sync();
    Pause(40);
    window_->ReleaseButton(1);
    window_->Sync();
  }

  // A key, given the time to reach the game's queue before the next click.
  void Key(const std::string& keysym) {
    EXPECT_TRUE(window_->TapKey(keysym)) << keysym;
    window_->Sync();
    Pause(40);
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

  // The result line as ReadLine gives it: "0 VOITTI!" with what is left of
  // the line end.
  std::string ResultLine(const std::string& text) const { return program_.ReadAs(text); }

  ProgramUnderTest program_ = GameProgram();
  std::unique_ptr<XvfbServer> xvfb_;
  std::unique_ptr<ChildProcess> game_;
  std::unique_ptr<WindowDriver> window_;
};
