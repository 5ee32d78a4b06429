#pragma once
// A program that a window test plays, and how it ends its lines.
#include <string>
#include <vector>

#include "child_process.h"

struct ProgramUnderTest {
  ChildSpec launch;             // the program and its arguments; the test adds the rest
  std::string lineEnd = "\n";   // what ends the lines it writes
  bool windows = false;
  // Run after each run of the program, in order: for Wine, ending its server,
  // whose desktop process would otherwise stay tied to the X server of the
  // run before for a few seconds and could keep the next run's window away.
  std::vector<ChildSpec> cleanUp;

  void CleanUp() const {
    for (const ChildSpec& step : cleanUp) RunChild(step, 10000);
  }

  // The text as the program writes it: each "\n" in it becomes the line end.
  std::string Lines(const std::string& text) const {
    std::string lines;
    for (char c : text) {
      if (c == '\n') {
        lines += lineEnd;
      } else {
        lines += c;
      }
    }
    return lines;
  }
  // A line as ChildProcess::ReadLine gives it: all but the final "\n".
  std::string ReadAs(const std::string& line) const { return line + lineEnd.substr(0, lineEnd.size() - 1); }
};
