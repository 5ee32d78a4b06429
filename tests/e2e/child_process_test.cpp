// The child-process runner that the end-to-end tests start programs with,
// tried on small shell scripts.
#include <signal.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "child_process.h"

namespace {

// The script travels as one argument after -c, so its quotes and dollar signs are read by sh and
// need no further escaping.
ChildSpec Shell(const std::string& script) {
  ChildSpec launch;
  launch.program = "sh";
  launch.arguments = {"-c", script};
  return launch;
}

constexpr int WaitMs = 10000;

TEST(ChildProcessTest, CapturesBothOutputsAndTheExitStatus) {
  // "more" has no newline, so the expected "out\nmore" also shows that an unfinished last line is
  // kept as it came.
  const ChildResult result = RunChild(Shell("echo out; echo err >&2; printf more; exit 3"), WaitMs);
  EXPECT_TRUE(result.exited);
  EXPECT_FALSE(result.signalled || result.timedOut);
  EXPECT_EQ(result.exitStatus, 3);
  EXPECT_EQ(result.standardOutput, "out\nmore");
  EXPECT_EQ(result.standardError, "err\n");
}

TEST(ChildProcessTest, SetsAndRemovesEnvironmentVariables) {
  // Each field tests one rule: a value may itself contain "=", ${HOME-none} prints "none" only
  // when HOME is unset, not when it is empty, and ${PATH:+kept} shows that variables not mentioned
  // are still inherited.
  ChildSpec launch = Shell("printf '%s|%s|%s' \"$FIVE_A\" \"${HOME-none}\" \"${PATH:+kept}\"");
  launch.environment = {{"FIVE_A", "one=two"}};
  launch.unsetEnvironment = {"HOME"};
  EXPECT_EQ(RunChild(launch, WaitMs).standardOutput, "one=two|none|kept");
}

TEST(ChildProcessTest, SendsStandardOutputToAFileOrClosesIt) {
  // $$ stays the main shell's process id inside $(...), so readlink names that shell's output and
  // not the substitution's pipe. The answer goes to standard error because standard output is what
  // is being tested.
  ChildSpec toFile = Shell("target=$(readlink /proc/$$/fd/1); echo \"$target\" >&2");
  toFile.standardOutput = ChildSpec::Output::ToFile;
  toFile.standardOutputPath = "/dev/full";
  EXPECT_EQ(RunChild(toFile, WaitMs).standardError, "/dev/full\n");

  ChildSpec closed = Shell("if [ -e /proc/self/fd/1 ]; then echo open >&2; else echo closed >&2; fi");
  closed.standardOutput = ChildSpec::Output::Closed;
  EXPECT_EQ(RunChild(closed, WaitMs).standardError, "closed\n");
}

TEST(ChildProcessTest, TalksLineByLineThroughStandardInputAndOutput) {
  ChildSpec launch = Shell("while read line; do echo \"got $line\"; done; echo bye");
  launch.feedStandardInput = true;
  ChildProcess child(launch);
  std::string line;
  ASSERT_TRUE(child.Write("first\n"));
  ASSERT_TRUE(child.ReadLine(line, WaitMs));
  EXPECT_EQ(line, "got first");
  ASSERT_TRUE(child.Write("second\n"));
  ASSERT_TRUE(child.ReadLine(line, WaitMs));
  EXPECT_EQ(line, "got second");
  // The end of input ends the shell's read loop; without it "bye" would not be printed and the
  // next ReadLine would wait in vain.
  child.CloseInput();
  ASSERT_TRUE(child.ReadLine(line, WaitMs));
  EXPECT_EQ(line, "bye");
  EXPECT_FALSE(child.ReadLine(line, WaitMs));  // the end of its output
  const ChildResult result = child.Wait(WaitMs);
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << Describe(result);
}

// A wait of 0 asks whether a line has come: one already in the pipe is taken.
TEST(ChildProcessTest, ReadingWithoutWaitingTakesALineAlreadyInThePipe) {
  // The sleep keeps the output open after the one line, so the last ReadLine meets a silent pipe
  // and not the end of output.
  ChildProcess child(Shell("echo ready; exec sleep 60"));
  std::string line;
  bool taken = false;
  // 1000 tries with 10 ms pauses give the shell about 10 s to start.
  for (int tries = 0; tries < 1000 && !taken; tries++) {
    taken = child.ReadLine(line, 0);
    if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(taken) << "a line in the pipe for 10 s was never taken";
  EXPECT_EQ(line, "ready");
  EXPECT_FALSE(child.ReadLine(line, 0));  // nothing more has come
}

// A shell started with SIGINT ignored could never be interrupted; the child
// must start with default handling whatever the test inherited.
TEST(ChildProcessTest, ReportsTheEndingSignalWithDefaultHandlingRestored) {
  struct sigaction ignore {}, previous{};
  ignore.sa_handler = SIG_IGN;
  // An ignored signal stays ignored through fork and exec, so the child would inherit this. The
  // old handling is put back after the run, for the tests that follow.
  sigaction(SIGINT, &ignore, &previous);
  // If SIGINT were still ignored, the shell would go on to exit 0 and signalled would be false.
  const ChildResult result = RunChild(Shell("kill -INT $$; exit 0"), WaitMs);
  sigaction(SIGINT, &previous, nullptr);
  EXPECT_TRUE(result.signalled) << Describe(result);
  EXPECT_EQ(result.signal, SIGINT);
}

TEST(ChildProcessTest, KillsAChildThatOutlivesTheWait) {
  ChildSpec launch = Shell("echo started; exec sleep 60");
  ChildProcess child(launch);
  std::string line;
  // Reading "started" first makes sure the 50 ms wait runs against a script already under way.
  ASSERT_TRUE(child.ReadLine(line, WaitMs));
  const ChildResult result = child.Wait(50);
  EXPECT_TRUE(result.timedOut);
  EXPECT_FALSE(result.exited || result.signalled);
}

TEST(ChildProcessTest, RefusesAProgramThatDoesNotExist) {
  ChildSpec launch;
  launch.program = "/nonexistent/program";
  // The constructor itself must throw. Going through sh would hide this: the shell would start and
  // merely exit with status 127.
  EXPECT_THROW(ChildProcess{launch}, std::runtime_error);
}

}  // namespace
