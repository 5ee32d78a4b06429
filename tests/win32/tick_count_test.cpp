// The game's clock on Windows: milliseconds since the system started, as the
// low 32 bits of the system's own 64-bit count.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "graph.h"
#include "system_uptime.h"

namespace {

TEST(TickCount, IsTheLow32BitsOfTheSystemsUptime) {
  const uint32_t before = uint32_t(SystemUptimeMilliseconds());
  const uint32_t ticks = GetTickCount();
  const uint32_t after = uint32_t(SystemUptimeMilliseconds());
  // Unsigned differences, so that a wrap between the reads changes nothing.
  EXPECT_LE(uint32_t(ticks - before), uint32_t(after - before));
}

TEST(TickCount, AdvancesByTheMillisecondsThatPass) {
  const uint32_t start = GetTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const uint32_t elapsed = GetTickCount() - start;
  EXPECT_GE(elapsed, 280u);  // the count moves in steps of 10 to 16 ms
  EXPECT_LT(elapsed, 5000u);
}

}  // namespace
