// The millisecond tick count: time since the system started, as the classic
// 32-bit counter that wraps after about 49.7 days.
#include <time.h>

#include "graph.h"

uint32_t GetTickCount() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);  // counts suspended time too, like the original
  const uint64_t ms = uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
  return uint32_t(ms);
}
