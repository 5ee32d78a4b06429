/*
 * Ends a child process within a bounded time by polling waitpid after each signal.
 */
#include "server_process.h"

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

namespace {

constexpr int StopTimeoutMs = 5000;

}  // namespace

bool WaitForEnd(pid_t pid, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const pid_t got = waitpid(pid, nullptr, WNOHANG);
    // An error other than EINTR, such as ECHILD for a child already reaped, also counts as ended,
    // as waiting longer can't help.
    if (got == pid || (got < 0 && errno != EINTR)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void StopServer(pid_t pid) {
  kill(pid, SIGTERM);
  if (WaitForEnd(pid, StopTimeoutMs)) return;
  kill(pid, SIGKILL);
  WaitForEnd(pid, StopTimeoutMs);
}
