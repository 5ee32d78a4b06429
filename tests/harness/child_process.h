#pragma once
// Runs a program as a child process for tests: with extra environment
// variables, its standard output and standard error captured (or its output
// sent to a file, closed, or into a pipe nobody reads), its standard input fed
// from the test, and a bounded wait for its end. Plain POSIX; no window system.
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

struct ChildSpec {
  std::string program;                 // a path, or a name looked up on PATH
  std::vector<std::string> arguments;  // after the program's own name
  // Variables set in the child on top of this process's environment, and
  // variables removed from it.
  std::vector<std::pair<std::string, std::string>> environment;
  std::vector<std::string> unsetEnvironment;

  // BrokenPipe: a pipe whose reading end is closed as soon as the child has
  // started, so every write of the child's fails with EPIPE (and raises SIGPIPE).
  enum class Output { Capture, ToFile, Closed, BrokenPipe };
  Output standardOutput = Output::Capture;
  std::string standardOutputPath;  // for ToFile, opened write-only (e.g. /dev/full)

  // True: standard input is a stream the test writes to with Write. False: it
  // reads from /dev/null.
  bool feedStandardInput = false;
};

// How a child ended and what it wrote. Exactly one of exited, signalled and
// timedOut is true once the child has been waited for.
struct ChildResult {
  bool exited = false;
  int exitStatus = -1;     // when exited
  bool signalled = false;
  int signal = 0;          // when signalled
  bool timedOut = false;   // it outlived the wait and was killed
  std::string standardOutput;  // what was not yet taken with ReadLine
  std::string standardError;
};

// "exit status 1", "signal 9", "timed out", each followed by the captured
// standard error: for test failure messages.
std::string Describe(const ChildResult& result);

// Another process that keeps one processor busy for as long as it lives.
ChildSpec BusyProcessor();

class ChildProcess {
 public:
  // Starts the program; throws std::runtime_error when it cannot be started.
  explicit ChildProcess(const ChildSpec& launch);
  // Kills the child (SIGKILL) if it still runs, and reaps it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }

  // Writes to the child's standard input (feedStandardInput only). False when
  // the child no longer reads it.
  bool Write(const std::string& text);
  void CloseInput();

  // Waits up to timeoutMs for the next whole line of standard output and
  // returns it without its line end. False on timeout or end of output. With
  // a timeout of 0 it takes a line that is in the pipe already.
  bool ReadLine(std::string& line, int timeoutMs);
  // Standard error captured so far.
  const std::string& StandardErrorSoFar() const { return error_; }

  void SendSignal(int signal);

  // True once the child has ended. Returns at once and leaves the child to
  // Wait, which still reports how it ended.
  bool HasEnded();

  // Waits up to timeoutMs for the child to end; past that kills it and reports
  // timedOut. Collects the rest of both outputs. Waiting again returns the
  // same result.
  ChildResult Wait(int timeoutMs);

 private:
  // Reads what the output streams have, waiting up to timeoutMs for the first byte.
  void Collect(int timeoutMs);
  bool Reap(int options);

  pid_t pid_ = -1;
  int input_ = -1;
  int outputPipe_ = -1;
  int errorPipe_ = -1;
  std::string output_;
  std::string error_;
  bool reaped_ = false;
  ChildResult result_;
};

// Starts the program, closes its input and waits for it: the common case.
ChildResult RunChild(const ChildSpec& launch, int timeoutMs);
