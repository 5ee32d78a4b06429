#pragma once
// How the tests of the input state hold it to its wake-ups. They make the
// poll's longest rest far longer than they wait, so that within their limit
// only a change's wake-up can end a rest or a wait for a key; a missing
// wake-up fails at once with a message, never by running into ctest's timeout.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

#include "input_state.h"

// The longest a woken thread may take to run again on a busy machine.
constexpr auto WakeLimit = std::chrono::seconds(5);
// The poll's longest rest in these tests: ten minutes, where the program has 50 ms.
constexpr int32_t LongestRestInTestsMs = 10 * 60 * 1000;

// A thread of the test waits that nothing will wake: it would hold the
// program's end for as long as it waits, so the test fails and its program
// ends here. (ctest runs each test in a program of its own.)
[[noreturn]] inline void FailAndEndHere(const std::string& why) {
  ADD_FAILURE() << why;
  fprintf(stderr, "%s: the test's program ends here, as a thread of it waits for a wake-up\n", why.c_str());
  fflush(stdout);
  fflush(stderr);
  std::_Exit(1);
}

// Waits for `done` within the wake limit; fails and ends the program otherwise.
inline void ExpectWokenInTime(std::future<void>& done, const std::string& what) {
  if (done.wait_for(WakeLimit) != std::future_status::ready) {
    FailAndEndHere(what + " within " + std::to_string(WakeLimit.count()) + " s");
  }
}

// A fixture whose polls rest until woken.
class LongRests : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInputState();
    SetLongestRestForTests(LongestRestInTestsMs);
  }
  void TearDown() override { ResetInputState(); }
};
