#pragma once
// A program of the window's (the game or the probe) started where no window
// can be had: it must say that graphics mode is missing and end with status 1.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "program_under_test.h"
#include "window_expectations.h"
#include "xvfb_server.h"

inline void ExpectEachUnusableDisplayEndsWithStatus1(const ProgramUnderTest& program) {
  const XvfbServer tooSmall(320, 240);
  const XvfbServer sixteenBits(1024, 768, 16);
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> set;
    std::vector<std::string> unset;
    bool linuxOnly = false;
  };
  const Case cases[] = {
      {"no display at all", {}, {"DISPLAY", "WAYLAND_DISPLAY"}},
      {"a 320 x 240 screen", {{"DISPLAY", tooSmall.Display()}}, {"WAYLAND_DISPLAY"}},
      {"a display nobody serves", {{"DISPLAY", ":64999"}}, {"WAYLAND_DISPLAY"}},
      {"a Wayland socket nobody serves", {{"WAYLAND_DISPLAY", "five-nobody-serves-this"}, {"XDG_RUNTIME_DIR", "/tmp"}},
       {"DISPLAY"}},
      // The Linux program draws into 32-bit pixels with 8 bits a colour only;
      // Windows (here Wine) shows its 32-bit picture at any depth.
      {"a screen of 16-bit colour", {{"DISPLAY", sixteenBits.Display()}}, {"WAYLAND_DISPLAY"}, true},
  };
  for (const Case& failure : cases) {
    if (failure.linuxOnly && program.windows) continue;
    SCOPED_TRACE(failure.name);
    ChildSpec launch = program.launch;
    launch.environment.insert(launch.environment.end(), failure.set.begin(), failure.set.end());
    launch.unsetEnvironment = failure.unset;
    const ChildResult result = RunChild(launch, StartMs);
    program.CleanUp();
    ASSERT_TRUE(result.exited) << Describe(result);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardError, program.Lines(NotInGraphicsMode));
    EXPECT_EQ(result.standardOutput, "");
  }
}
