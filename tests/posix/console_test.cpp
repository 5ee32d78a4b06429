// The POSIX console: the standard descriptors made safe at the start, the
// result line's write through interruptions, and the report of a failure.
#include "console.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "thread_run_time.h"

namespace {

// Runs the body in a child process, whose descriptors it may change at will,
// and returns what the body returned, or how the child failed.
std::string InChild(const std::function<std::string()>& body) {
  int report[2];
  if (pipe(report) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    const std::string text = body();
    (void)!write(report[1], text.data(), text.size());
    _exit(0);
  }
  close(report[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(report[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return "no child";
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed: " + std::to_string(status);
  return text;
}

bool IsDevNull(int fd) {
  struct stat file {}, null {};
  return fstat(fd, &file) == 0 && stat("/dev/null", &null) == 0 && file.st_rdev == null.st_rdev &&
         S_ISCHR(file.st_mode);
}

struct ClosedCase {
  const char* name;
  bool closed[3];  // standard input, output and error closed at the start
};

void PrintTo(const ClosedCase& c, std::ostream* out) { *out << c.name; }

class ClosedAtStart : public testing::TestWithParam<ClosedCase> {};

// A descriptor closed at the start is open on /dev/null afterwards (for
// reading or for writing, as its stream is used), so the next file opened,
// such as the connection to the X server, cannot take its number; and a
// standard output closed at the start still fails every write as not open.
TEST_P(ClosedAtStart, EachIsOpenOnDevNullAndTheNextFileGetsANumberAboveThem) {
  const std::string wrong = InChild([] {
    const int null = open("/dev/null", O_RDWR);  // nothing of the child reaches the test's own streams
    for (int fd = 0; fd <= 2; ++fd) {
      dup2(null, fd);
      if (GetParam().closed[fd]) close(fd);
    }
    close(null);
    PrepareConsole();
    std::string text;
    for (int fd = 0; fd <= 2; ++fd) {
      if (!GetParam().closed[fd]) continue;
      const int mode = fcntl(fd, F_GETFL);
      if (mode == -1) {
        text += "descriptor " + std::to_string(fd) + " left closed; ";
      } else if (!IsDevNull(fd) || (mode & O_ACCMODE) != (fd == 0 ? O_RDONLY : O_WRONLY)) {
        text += "descriptor " + std::to_string(fd) + " not /dev/null for " + (fd == 0 ? "reading" : "writing") + "; ";
      }
    }
    const int next = open("/dev/null", O_RDONLY);
    if (next <= 2) text += "the next file opened took descriptor " + std::to_string(next) + "; ";
    const int written = WriteStandardOutput("1 VOITTI!");
    if (written != (GetParam().closed[1] ? 103 : 0)) text += "the result line's write gave " + std::to_string(written);
    return text;
  });
  EXPECT_EQ(wrong, "");
}

const ClosedCase ClosedCases[] = {
    {"Input", {true, false, false}},  {"Output", {false, true, false}},    {"Error", {false, false, true}},
    {"InputAndError", {true, false, true}}, {"All", {true, true, true}}, {"None", {false, false, false}},
};
INSTANTIATE_TEST_SUITE_P(Descriptors, ClosedAtStart, testing::ValuesIn(ClosedCases),
                         [](const testing::TestParamInfo<ClosedCase>& c) { return std::string(c.param.name); });

std::atomic<int> Interruptions{0};
void CountInterruption(int) { Interruptions++; }

// Waits up to 10 s for the condition; false when it did not come.
bool Within10s(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A signal that comes while the write waits for room in a full pipe ends that
// write with EINTR, having written nothing: the line is written again, whole,
// and no error is reported.
TEST(WriteStandardOutput, WritesAgainWhenASignalInterruptsTheWrite) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
  const std::string filling(4096, 'f');
  size_t filled = 0;
  for (ssize_t n; (n = write(pipeEnds[1], filling.data(), filling.size())) > 0;) filled += size_t(n);
  fcntl(pipeEnds[1], F_SETFL, 0);

  struct sigaction counting {}, before {};
  counting.sa_handler = CountInterruption;  // no SA_RESTART: the write is interrupted
  sigemptyset(&counting.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &counting, &before), 0);
  Interruptions = 0;

  const pid_t writer = pid_t(gettid());
  const pthread_t writerThread = pthread_self();
  std::atomic<bool> writing{false};
  bool interruptedThrice = true;
  std::string received;
  std::thread reader([&] {
    // Three signals, each once the writer sleeps in its write; then the pipe drained.
    for (int k = 0; k < 3 && interruptedThrice; ++k) {
      interruptedThrice = Within10s([&] { return writing && ThreadState(getpid(), writer) == 'S'; });
      const int seen = Interruptions;
      pthread_kill(writerThread, SIGUSR1);
      interruptedThrice = interruptedThrice && Within10s([&] { return Interruptions > seen; });
    }
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) received.append(buffer, size_t(n));
  });

  const int savedOutput = dup(STDOUT_FILENO);
  dup2(pipeEnds[1], STDOUT_FILENO);
  close(pipeEnds[1]);
  writing = true;
  const int result = WriteStandardOutput("1 VOITTI!");
  dup2(savedOutput, STDOUT_FILENO);  // the pipe's last writing end closes: the reader's end of file
  close(savedOutput);
  reader.join();
  close(pipeEnds[0]);
  sigaction(SIGUSR1, &before, nullptr);

  EXPECT_TRUE(interruptedThrice) << "the write was not seen waiting for room";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(received.size(), filled + 9);
  EXPECT_EQ(received.substr(filled), "1 VOITTI!");
}

// What ReportRuntimeError wrote on standard error for the number.
std::string Report(int errorNumber) {
  return InChild([errorNumber] {
    int errorPipe[2];
    if (pipe(errorPipe) != 0) return std::string("no pipe");
    dup2(errorPipe[1], STDERR_FILENO);
    close(errorPipe[1]);
    ReportRuntimeError(errorNumber);
    close(STDERR_FILENO);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(errorPipe[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    return text;
  });
}

// The run-time library's own errors in its words, others in the system's.
TEST(ReportRuntimeError, NamesTheErrorAfterItsNumber) {
  EXPECT_EQ(Report(101), "Runtime error 101: disk write error on standard output\n");
  EXPECT_EQ(Report(103), "Runtime error 103: file not open on standard output\n");
  for (const int systemError : {EPIPE, EIO, EACCES}) {
    EXPECT_EQ(Report(systemError),
              "Runtime error " + std::to_string(systemError) + ": " + strerror(systemError) + " on standard output\n");
  }
}

}  // namespace
