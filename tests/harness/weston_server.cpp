/*
 * Runs weston as a child process in a temporary folder that holds its socket and its log. The
 * constructor prepares all strings and pointers, forks, and returns only when the socket file
 * exists. On failure it removes the folder and throws with the reason, and the destructor stops
 * the process before removing the folder.
 */
#include "weston_server.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server_process.h"

namespace {

constexpr int StartTimeoutMs = 20000;

// Everything in the folder weston and its clients made, then the folder.
void RemoveFolder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

WestonServer::WestonServer(const std::string& xDisplay, int width, int height, int scale) {
  // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
  // literal.
  char folder[] = "/tmp/five-weston-XXXXXX";
  if (mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp: " + std::string(strerror(errno)));
  directory_ = folder;
  socket_ = "wayland-five";
  const std::string display = "DISPLAY=" + xDisplay;
  const std::string runtime = "XDG_RUNTIME_DIR=" + directory_;
  const std::string config = "XDG_CONFIG_HOME=" + directory_;
  const std::string socketArgument = "--socket=" + socket_;
  const std::string widthArgument = "--width=" + std::to_string(width);
  const std::string heightArgument = "--height=" + std::to_string(height);
  const std::string scaleArgument = "--scale=" + std::to_string(scale);
  const std::string logArgument = "--log=" + directory_ + "/weston.log";
  const char* argv[] = {"weston", "--backend=x11-backend.so", "--use-pixman", socketArgument.c_str(),
                        widthArgument.c_str(), heightArgument.c_str(), scaleArgument.c_str(), "--idle-time=0",
                        "--no-config", logArgument.c_str(), nullptr};
  // Only the variables weston needs, so that nothing of the caller's desktop
  // (its own Wayland socket, its session bus) reaches it.
  std::vector<std::string> variables = {display, runtime, config, "PATH=/usr/bin:/bin"};
  std::vector<char*> environment;
  // The pointers lead into variables, which must not change before the exec. They are built before
  // the fork because allocating memory is not async-signal-safe.
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t parent = getpid();

  pid_ = fork();
  if (pid_ == 0) {
    // Only async-signal-safe calls from here to exec. The compositor ends
    // with this process even when a crashed test never reaches the destructor.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no signal would ever come. The changed parent
    // id reveals that case.
    if (getppid() != parent) _exit(127);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execve("/usr/bin/weston", const_cast<char* const*>(argv), environment.data());
    _exit(127);
  }
  // Saved at once, since close may overwrite errno.
  const int forkError = errno;
  close(null);
  if (pid_ < 0) {
    RemoveFolder(directory_);
    throw std::runtime_error("cannot start weston: " + std::string(strerror(forkError)));
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
  // The socket file appearing is the sign that weston has come up.
  while (!Exists(directory_ + "/" + socket_)) {
    // waitpid notices a weston that has already ended, such as one that failed to exec, so the
    // full timeout isn't spent on it.
    if (std::chrono::steady_clock::now() >= deadline || waitpid(pid_, nullptr, WNOHANG) == pid_) {
      // The log lies in the folder, so it has to be read before the folder is removed.
      const std::string log = Log();
      StopServer(pid_);
      RemoveFolder(directory_);
      throw std::runtime_error("weston did not come up: " + log);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

WestonServer::~WestonServer() {
  // Stopped first, so that weston can't write into the folder while it is being removed.
  StopServer(pid_);
  RemoveFolder(directory_);
}

std::string WestonServer::Log() const {
  std::ifstream file(directory_ + "/weston.log");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}
