// The Windows console: the result line's writes and the reports of their
// failures, with standard output and standard error pointed at stand-ins.
#include "console.h"

#include <gtest/gtest.h>

#include <string>

#include "redirected_stream.h"

namespace {

constexpr int DiskWriteError = 101;
constexpr int FileNotOpen = 103;
// The system's numbers that some stand-ins fail with, passed on as they are.
constexpr int AccessDenied = 5;       // ERROR_ACCESS_DENIED
constexpr int PipeBeingClosed = 232;  // ERROR_NO_DATA: the reader has gone. Wine gives
                                      // 233 instead when the reader is a Unix process.

const std::string Text = "1 VOITTI!";

struct WriteCase {
  const char* name;
  StandIn standIn;
  int status;
};

class WriteToStandardOutput : public testing::TestWithParam<WriteCase> {};

TEST_P(WriteToStandardOutput, EndsWithTheErrorNumberOfTheFailure) {
  PrepareConsole();  // standard output open at start
  RedirectedStream output(StandardStream::Output, GetParam().standIn);
  EXPECT_EQ(WriteStandardOutput(Text.c_str()), GetParam().status);
  if (GetParam().standIn == StandIn::File) {
    EXPECT_EQ(output.FileContents(), Text);
  }
}

const WriteCase WriteCases[] = {
    {"File", StandIn::File, 0},
    {"ReadOnlyFile", StandIn::ReadOnlyFile, AccessDenied},
    {"BrokenPipe", StandIn::BrokenPipe, PipeBeingClosed},
    // A full device: the writes go on as long as any byte is taken, then stop.
    {"FullPipe", StandIn::FullPipe, DiskWriteError},
    {"ClosedHandle", StandIn::ClosedHandle, FileNotOpen},
    {"HandleRemovedAfterStart", StandIn::NoHandle, FileNotOpen},
};
INSTANTIATE_TEST_SUITE_P(StandIns, WriteToStandardOutput, testing::ValuesIn(WriteCases),
                         [](const testing::TestParamInfo<WriteCase>& c) { return std::string(c.param.name); });

TEST(WriteStandardOutput, AStandardOutputMissingAtStartStaysNotOpen) {
  {
    RedirectedStream none(StandardStream::Output, StandIn::NoHandle);
    PrepareConsole();
  }
  RedirectedStream output(StandardStream::Output, StandIn::File);  // a handle turns up later
  EXPECT_EQ(WriteStandardOutput(Text.c_str()), FileNotOpen);
  EXPECT_EQ(output.FileContents(), "");
  PrepareConsole();  // as the other tests expect it
}

// What ReportRuntimeError wrote on standard error for the number.
std::string Report(int errorNumber) {
  RedirectedStream error(StandardStream::Error, StandIn::File);
  ReportRuntimeError(errorNumber);
  return error.FileContents();
}

const std::string Before = "Runtime error ";
const std::string After = " on standard output\r\n";

// The meaning in a report of the shape "Runtime error N: <meaning> on standard output\r\n".
std::string MeaningIn(const std::string& report, int errorNumber) {
  const std::string start = Before + std::to_string(errorNumber) + ": ";
  if (report.compare(0, start.size(), start) != 0 || report.size() < start.size() + After.size() ||
      report.compare(report.size() - After.size(), After.size(), After) != 0)
    return "<not a report: " + report + ">";
  return report.substr(start.size(), report.size() - start.size() - After.size());
}

TEST(ReportRuntimeError, NamesTheRunTimeLibrarysOwnErrorsInItsWords) {
  EXPECT_EQ(Report(DiskWriteError), "Runtime error 101: disk write error on standard output\r\n");
  EXPECT_EQ(Report(FileNotOpen), "Runtime error 103: file not open on standard output\r\n");
}

TEST(ReportRuntimeError, GivesTheSystemsMessageWithoutItsEndOnOneLine) {
  for (const int errorNumber : {AccessDenied, PipeBeingClosed, 233, 2, 87}) {
    SCOPED_TRACE(errorNumber);
    const std::string message = SystemMessage(errorNumber);
    ASSERT_FALSE(message.empty()) << "the system has no message for it";
    const std::string meaning = MeaningIn(Report(errorNumber), errorNumber);
    ASSERT_FALSE(meaning.empty());
    EXPECT_EQ(meaning.find_first_of("\r\n"), std::string::npos) << meaning;
    EXPECT_NE(meaning.back(), '.') << meaning;
    EXPECT_NE(meaning.back(), ' ') << meaning;
    // The message itself, with only its period, blanks and line breaks cut off the end.
    EXPECT_EQ(message.compare(0, meaning.size(), meaning), 0) << message;
    EXPECT_EQ(message.find_first_not_of(". \r\n", meaning.size()), std::string::npos) << message;
  }
}

TEST(ReportRuntimeError, NamesTheNumberWhenTheSystemHasNoMessage) {
  const int unknown = 0x0FFFFFFF;
  ASSERT_TRUE(SystemMessage(unknown).empty());
  const std::string meaning = MeaningIn(Report(unknown), unknown);
  EXPECT_NE(meaning.find(std::to_string(unknown)), std::string::npos) << meaning;
}

}  // namespace
