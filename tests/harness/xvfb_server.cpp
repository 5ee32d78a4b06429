#include "xvfb_server.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "server_process.h"

namespace {

constexpr int StartTimeoutMs = 20000;

// Reads the display number that Xvfb writes, with its line end, once it is ready.
std::string ReadDisplayNumber(int descriptor) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return "";
    pollfd watched{descriptor, POLLIN, 0};
    const int ready = poll(&watched, 1, int(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return "";
    char buffer[32];
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return "";  // it ended before becoming ready
    text.append(buffer, size_t(got));
  }
  return text.substr(0, text.find('\n'));
}

}  // namespace

XvfbServer::XvfbServer(int width, int height, int depth) {
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("pipe: " + std::string(strerror(errno)));
  // The server gets the pipe's write end under a number of its own choosing
  // (not inherited by anything else we start, thanks to close-on-exec here).
  const int serverEnd = ready[1] == 3 ? 4 : 3;
  const std::string serverEndText = std::to_string(serverEnd);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
  const char* argv[] = {"Xvfb",  "-displayfd", serverEndText.c_str(), "-screen", "0", screen.c_str(),
                        "-nolisten", "tcp", "-noreset", nullptr};
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t parent = getpid();

  pid_ = fork();
  if (pid_ == 0) {
    // Only async-signal-safe calls from here to exec. The server ends with
    // this process even when a crashed test never reaches the destructor.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    dup2(ready[1], serverEnd);
    if (ready[1] == serverEnd) fcntl(serverEnd, F_SETFD, 0);
    execvp("Xvfb", const_cast<char* const*>(argv));
    _exit(127);
  }
  const int forkError = errno;
  close(null);
  close(ready[1]);
  if (pid_ < 0) {
    close(ready[0]);
    throw std::runtime_error("cannot start Xvfb: " + std::string(strerror(forkError)));
  }
  const std::string number = ReadDisplayNumber(ready[0]);
  close(ready[0]);
  if (number.empty()) {
    StopServer(pid_);
    throw std::runtime_error("Xvfb did not report a display");
  }
  display_ = ":" + number;
}

XvfbServer::~XvfbServer() { StopServer(pid_); }
