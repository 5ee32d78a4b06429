#pragma once
// The console beside the window: standard output for the result line and
// standard error for failure reports.

// Run first thing. A standard output that was closed at start is remembered,
// and writing to it still fails. On POSIX systems it also makes a closed
// descriptor 0, 1 or 2 point at /dev/null, so nothing opened later (such as the
// window system's connection) can take its number and receive what is meant
// for the console, and keeps a vanished pipe reader from killing the program:
// the write fails instead, as it always does on Windows.
void PrepareConsole();

// The end of a line on this system's console: "\n" on POSIX systems,
// carriage return and line feed on Windows.
extern const char LineEnd[];

// The run-time error numbers of the console's own: fewer bytes written than
// asked (a full device counts), and standard output not open.
constexpr int ErrorDiskWrite = 101;
constexpr int ErrorFileNotOpen = 103;

// Writes the text whole to standard output. Returns 0, or the run-time error
// number of the failure: ErrorDiskWrite, ErrorFileNotOpen, otherwise the
// system's error number (errno on POSIX systems, GetLastError on Windows).
int WriteStandardOutput(const char* text);

// The text and the line end on standard error, in one write.
void WriteStandardErrorLine(const char* text);

// "Runtime error N" with its meaning, and a line end, on standard error.
void ReportRuntimeError(int errorNumber);
