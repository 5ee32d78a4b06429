// The game's result line on Windows, byte for byte: what EndGame leaves on
// standard output and standard error, and whether it then waits for a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board.h"
#include "console.h"
#include "game_loop.h"
#include "redirected_stream.h"
#include "scripted_platform.h"

namespace {

struct Ending {
  std::string output, error;
  int status = -1;
  bool waitedForAKey = false;
};

Ending EndGameWith(StandIn standardOutput) {
  PrepareConsole();
  RedirectedStream output(StandardStream::Output, standardOutput);
  RedirectedStream error(StandardStream::Error, StandIn::File);
  ResetScript(0);
  Ending ending;
  try {
    ending.status = EndGame();
  } catch (const ScriptExhausted&) {  // the script has no key: the end waited for one
    ending.waitedForAKey = true;
  }
  if (standardOutput == StandIn::File) ending.output = output.FileContents();
  ending.error = error.FileContents();
  return ending;
}

TEST(ResultLine, EndsWithCarriageReturnAndLineFeed) {
  Winner = 1;
  const Ending ending = EndGameWith(StandIn::File);
  EXPECT_EQ(ending.output, "1 VOITTI!\r\n");
  EXPECT_EQ(ending.error, "");
  EXPECT_TRUE(ending.waitedForAKey);
}

struct Failure {
  const char* name;
  StandIn standIn;
  int status;
};

class ResultLineFailure : public testing::TestWithParam<Failure> {};

// As on Linux: one report line on standard error, the error's number as the
// status, and no wait for the final key.
TEST_P(ResultLineFailure, IsReportedWithItsErrorNumber) {
  Winner = 0;
  const Ending ending = EndGameWith(GetParam().standIn);
  EXPECT_FALSE(ending.waitedForAKey);
  EXPECT_EQ(ending.status, GetParam().status);
  EXPECT_EQ(ending.error.rfind("Runtime error " + std::to_string(GetParam().status) + ": ", 0), 0u)
      << ending.error;
  EXPECT_EQ(std::count(ending.error.begin(), ending.error.end(), '\n'), 1) << ending.error;
  EXPECT_EQ(ending.error.substr(ending.error.size() - 2), "\r\n");
}

const Failure Failures[] = {
    {"FullPipe", StandIn::FullPipe, 101},
    {"NoHandle", StandIn::NoHandle, 103},
    // ERROR_NO_DATA: the pipe's reader has gone.
    {"BrokenPipe", StandIn::BrokenPipe, 232},
};
INSTANTIATE_TEST_SUITE_P(Outputs, ResultLineFailure, testing::ValuesIn(Failures),
                         [](const testing::TestParamInfo<Failure>& f) { return std::string(f.param.name); });

}  // namespace
