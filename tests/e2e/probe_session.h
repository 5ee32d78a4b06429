#pragma once
// The window probe (window_probe.cpp) in a private Xvfb of its own, asked one
// command at a time. Test targets that include this define WINDOW_PROBE as the
// probe's path.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "window_driver.h"
#include "window_expectations.h"
#include "xvfb_server.h"

class ProbeSession : public testing::Test {
 protected:
  ProbeSession(int screenWidth, int screenHeight, int answerMs)
      : screenWidth_(screenWidth), screenHeight_(screenHeight), answerMs_(answerMs) {}

  void SetUp() override {
    xvfb_ = std::make_unique<XvfbServer>(screenWidth_, screenHeight_);
    ASSERT_NO_FATAL_FAILURE(StartProbe());
    window_->Focus();
  }

  // A fresh probe on the screen, its window found and the probe ready.
  void StartProbe() {
    ChildSpec launch;
    launch.program = WINDOW_PROBE;
    launch.environment = {{"DISPLAY", xvfb_->Display()}};
    // The caller's own scale, and a terminal of another display.
    launch.unsetEnvironment = {"WAYLAND_DISPLAY", "GDK_SCALE", "WINDOWID"};
    launch.feedStandardInput = true;
    probe_ = std::make_unique<ChildProcess>(launch);
    std::string line;
    ASSERT_TRUE(probe_->ReadLine(line, StartMs)) << probe_->StandardErrorSoFar();
    ASSERT_EQ(line, "ready");
    if (window_ == nullptr) window_ = std::make_unique<WindowDriver>(xvfb_->Display());
    ASSERT_TRUE(window_->FindWindow(Caption, StartMs));
  }

  // The probe's answer, or what went wrong.
  std::string Ask(const std::string& command) {
    std::string line;
    if (!probe_->Write(command + "\n") || !probe_->ReadLine(line, answerMs_)) {
      return "no answer; standard error: " + probe_->StandardErrorSoFar();
    }
    return line;
  }

  // The colour indices of the probe's 640 x 480 screen, row by row.
  std::vector<uint8_t> ScreenIndices() {
    constexpr size_t Pixels = size_t(640) * 480;
    const std::string path = testing::TempDir() + "probe_screen." + std::to_string(probe_->Pid());
    EXPECT_EQ(Ask("dump " + path), "ok");
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> indices((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    EXPECT_EQ(indices.size(), Pixels);
    indices.resize(Pixels);
    return indices;
  }

  std::unique_ptr<XvfbServer> xvfb_;
  std::unique_ptr<ChildProcess> probe_;
  std::unique_ptr<WindowDriver> window_;

 private:
  int screenWidth_, screenHeight_, answerMs_;
};
