/*
 * Starts a program with posix_spawnp, connects its three standard streams to pipes, a socket, a
 * file or /dev/null, and follows it until it has been reaped. The constructor sets up the
 * descriptors. After that, ReadLine and Wait both pull output through Collect and Drain into the
 * same two buffers, so a line taken by ReadLine is gone from what Wait reports. A descriptor of -1
 * means closed, and Reap alone sets reaped_ for a child that was started. Once it is set the pid
 * must not be signalled or waited for again, since the system may give the number to another
 * process.
 */
#include "child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Rounds down to whole milliseconds, so 5.7 ms left gives 5 and 0.7 ms gives 0. A passed deadline
// also gives 0 and never a negative number, which poll would take as a wait without end.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? int(left.count()) : 0;
}

// Copies this process's environment without the names that the spec sets or unsets, then appends
// the set ones. With A=0 inherited and A set to 1, the child gets the single entry A=1. A name
// that is both set and unset ends up set, because the appending comes last.
std::vector<std::string> ChildEnvironment(const ChildSpec& launch) {
  std::vector<std::string> result;
  const auto replaced = [&launch](const std::string& entry) {
    const std::string name = entry.substr(0, entry.find('='));
    for (const auto& variable : launch.environment) {
      if (variable.first == name) return true;
    }
    for (const auto& variable : launch.unsetEnvironment) {
      if (variable == name) return true;
    }
    return false;
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!replaced(*entry)) result.emplace_back(*entry);
  }
  for (const auto& variable : launch.environment) result.push_back(variable.first + "=" + variable.second);
  return result;
}

// The pointers lead into the strings themselves, so the vector must outlive their use and stay
// unchanged. The null at the end is the terminator that argv and envp need.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (auto& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The error comes as a parameter because posix_spawnp returns its error number instead of leaving
// it in errno.
[[noreturn]] void Fail(const std::string& what, int error) {
  throw std::runtime_error(what + ": " + strerror(error));
}

// Appends what the descriptor has now; closes it at end of stream.
void Drain(int& descriptor, std::string& into) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    if (got > 0) {
      into.append(buffer, size_t(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // EAGAIN means that the pipe is empty for now but still open, so the descriptor stays. End of
    // stream and real errors close it, and the -1 tells the callers to stop watching it. This
    // relies on the descriptor being non-blocking; otherwise read would wait here.
    if (got == 0 || errno != EAGAIN) {
      close(descriptor);
      descriptor = -1;
    }
    return;
  }
}

}  // namespace

ChildSpec BusyProcessor() {
  ChildSpec spin;
  spin.program = "sh";
  spin.arguments = {"-c", "while :; do :; done"};
  return spin;
}

std::string Describe(const ChildResult& result) {
  std::string text;
  if (result.exited) {
    text = "exit status " + std::to_string(result.exitStatus);
  } else if (result.signalled) {
    text = "signal " + std::to_string(result.signal);
  } else if (result.timedOut) {
    text = "timed out";
  } else {
    text = "not waited for";
  }
  return text + "; standard error: \"" + result.standardError + "\"";
}

ChildProcess::ChildProcess(const ChildSpec& launch) {
  int outputEnds[2] = {-1, -1};
  int errorEnds[2] = {-1, -1};
  int inputEnds[2] = {-1, -1};  // a socket pair, so a write to a gone reader fails without SIGPIPE
  // Close-on-exec keeps the original descriptors out of the child. The copies that dup2 makes on
  // 0, 1 and 2 don't carry the flag and so survive the exec.
  if (pipe2(errorEnds, O_CLOEXEC) != 0) Fail("pipe", errno);
  const bool outputPiped = launch.standardOutput == ChildSpec::Output::Capture ||
                           launch.standardOutput == ChildSpec::Output::BrokenPipe;
  if (outputPiped && pipe2(outputEnds, O_CLOEXEC) != 0) Fail("pipe", errno);
  if (launch.feedStandardInput && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputEnds) != 0) {
    Fail("socketpair", errno);
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (launch.feedStandardInput) {
    posix_spawn_file_actions_adddup2(&actions, inputEnds[1], STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  switch (launch.standardOutput) {
    case ChildSpec::Output::Capture:
    case ChildSpec::Output::BrokenPipe:
      posix_spawn_file_actions_adddup2(&actions, outputEnds[1], STDOUT_FILENO);
      break;
    case ChildSpec::Output::ToFile:
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, launch.standardOutputPath.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
      break;
    case ChildSpec::Output::Closed:
      posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
      break;
  }
  posix_spawn_file_actions_adddup2(&actions, errorEnds[1], STDERR_FILENO);

  std::vector<std::string> argumentStrings{launch.program};
  argumentStrings.insert(argumentStrings.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<std::string> environmentStrings = ChildEnvironment(launch);
  const std::vector<char*> argv = PointersTo(argumentStrings);
  const std::vector<char*> envp = PointersTo(environmentStrings);
  // The child starts with every signal at its default handling and none
  // blocked, whatever this process inherited (a shell starts background jobs
  // with SIGINT ignored, for one).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const int spawnError =
      posix_spawnp(&pid_, launch.program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);

  // The child has its own copies by now. If this process kept the writing ends open, the pipes
  // would never report end of stream.
  for (int end : {outputEnds[1], errorEnds[1], inputEnds[1]}) {
    if (end >= 0) close(end);
  }
  if (launch.standardOutput == ChildSpec::Output::BrokenPipe) {
    close(outputEnds[0]);  // the child's end now leads nowhere
    outputEnds[0] = -1;
  }
  outputPipe_ = outputEnds[0];
  errorPipe_ = errorEnds[0];
  input_ = inputEnds[0];
  for (int end : {outputPipe_, errorPipe_}) {
    // Only the reading ends become non-blocking, as Drain needs. The child's writing ends are
    // unaffected and block as usual when a pipe is full.
    if (end >= 0) fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
  }
  // A constructor that throws gets no destructor call, so the remaining descriptors are closed
  // here.
  if (spawnError != 0) {
    pid_ = -1;
    reaped_ = true;
    for (int end : {outputPipe_, errorPipe_, input_}) {
      if (end >= 0) close(end);
    }
    Fail("cannot start " + launch.program, spawnError);
  }
}

ChildProcess::~ChildProcess() {
  if (!reaped_) {
    kill(pid_, SIGKILL);
    Reap(0);
  }
  for (int end : {outputPipe_, errorPipe_, input_}) {
    if (end >= 0) close(end);
  }
}

// A send may take only part of the text, so the loop goes on from what was sent. Empty text
// succeeds as long as the input is open; after CloseInput every call returns false.
bool ChildProcess::Write(const std::string& text) {
  size_t sent = 0;
  while (input_ >= 0 && sent < text.size()) {
    const ssize_t n = send(input_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += size_t(n);
  }
  return input_ >= 0;
}

void ChildProcess::CloseInput() {
  if (input_ < 0) return;
  close(input_);
  input_ = -1;
}

void ChildProcess::Collect(int timeoutMs) {
  pollfd watched[2];
  nfds_t count = 0;
  for (int end : {outputPipe_, errorPipe_}) {
    if (end >= 0) watched[count++] = {end, POLLIN, 0};
  }
  // With both streams closed there is nothing to poll, yet the time must still pass, or the loop
  // in Wait would spin until the child ends.
  if (count == 0) {
    if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return;
  }
  if (poll(watched, count, timeoutMs) <= 0) return;
  // Either stream may have woken poll. Draining both is fine, since an empty one returns at once.
  if (outputPipe_ >= 0) Drain(outputPipe_, output_);
  if (errorPipe_ >= 0) Drain(errorPipe_, error_);
}

// Looks in the buffer before the pipe, as one read may have brought several lines. Text without a
// line end stays in output_, where Wait still reports it.
bool ChildProcess::ReadLine(std::string& line, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  bool looked = false;  // even a wait of 0 takes what the pipe holds already
  for (;;) {
    const size_t end = output_.find('\n');
    if (end != std::string::npos) {
      line = output_.substr(0, end);
      output_.erase(0, end + 1);
      return true;
    }
    if (outputPipe_ < 0) return false;  // no more output will come
    const int left = MillisecondsLeft(deadline);
    if (left == 0 && looked) return false;
    Collect(left);
    looked = true;
  }
}

void ChildProcess::SendSignal(int signal) {
  if (!reaped_) kill(pid_, signal);
}

bool ChildProcess::HasEnded() {
  if (reaped_) return true;
  siginfo_t info{};
  // WNOWAIT leaves the ended child waitable, so Reap can still fetch its status. With WNOHANG and
  // no ended child waitid also returns 0, which is why the zeroed si_pid is compared as well.
  return waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
}

// With WNOHANG waitpid gives 0 while the child runs, and this returns false with nothing changed.
// With options 0 it blocks until the child ends.
bool ChildProcess::Reap(int options) {
  int status = 0;
  pid_t got;
  do {
    got = waitpid(pid_, &status, options);
  } while (got < 0 && errno == EINTR);
  if (got != pid_) return false;
  reaped_ = true;
  if (WIFEXITED(status)) {
    result_.exited = true;
    result_.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result_.signalled = true;
    result_.signal = WTERMSIG(status);
  }
  return true;
}

ChildResult ChildProcess::Wait(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!reaped_) {
    if (Reap(WNOHANG)) break;
    const int left = MillisecondsLeft(deadline);
    if (left == 0) {
      kill(pid_, SIGKILL);
      Reap(0);
      // Reaping the killed child recorded signal 9. Starting from a fresh result leaves timedOut
      // as the only outcome set.
      result_ = ChildResult{};
      result_.timedOut = true;
      break;
    }
    // Collecting while waiting also keeps the pipes from filling up, which would block the child
    // in a write and keep it from ending.
    Collect(left < 5 ? left : 5);  // the end itself is only seen by polling waitpid
  }
  // Whatever the child wrote is in the pipes now; a descendant that still
  // holds them open must not keep us waiting, so take only what is there.
  if (outputPipe_ >= 0) Drain(outputPipe_, output_);
  if (errorPipe_ >= 0) Drain(errorPipe_, error_);
  result_.standardOutput = output_;
  result_.standardError = error_;
  return result_;
}

ChildResult RunChild(const ChildSpec& launch, int timeoutMs) {
  ChildProcess child(launch);
  // A child that reads a fed standard input sees end of file at once. Without feedStandardInput
  // this does nothing.
  child.CloseInput();
  return child.Wait(timeoutMs);
}
