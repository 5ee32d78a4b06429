#include "thread_run_time.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

int64_t MainThreadRunNs(pid_t pid) {
  // The first of schedstat's three numbers: time on the processor, in ns.
  const std::string id = std::to_string(pid);
  std::ifstream stat("/proc/" + id + "/task/" + id + "/schedstat");
  long long ns = -1;
  if (!(stat >> ns)) return -1;
  return ns;
}

bool WaitUntilMainThreadRan(pid_t pid, int runMs, int timeoutMs) {
  const int64_t start = MainThreadRunNs(pid);
  if (start < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const int64_t now = MainThreadRunNs(pid);
    if (now < 0) return false;
    if (now - start >= int64_t(runMs) * 1000000) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
