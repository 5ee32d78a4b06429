#pragma once
// What every test of the real window expects of it, and the patient waiting
// that testing it needs: its caption and failure message, the colours its 16
// indices stand for, and waiting for a condition to come true.
#include <chrono>
#include <functional>
#include <thread>

#include "window_driver.h"

constexpr char Caption[] = "Graph window application";
constexpr char NotInGraphicsMode[] =
    "Error: Not in graphics mode (use InitGraph and test GraphResult afterwards)\n";
// What the Linux program writes when its X server or Wayland compositor goes.
constexpr char DisplayWentAway[] = "Error: The display went away: the window system closed the connection\n";
constexpr int StartMs = 15000;  // generous: sanitizer builds start slowly
constexpr int DefaultAnswerMs = 5000;

const Rgb Palette[16] = {
    {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},  {170, 0, 0},    {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
};
const Rgb Black = Palette[0];
const Rgb White = Palette[15];

// True as soon as the condition holds; false when it still does not after
// timeoutMs. Polls every few milliseconds.
inline bool Eventually(const std::function<bool()>& condition, int timeoutMs = DefaultAnswerMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

inline void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
