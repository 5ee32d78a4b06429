// Unbuffered WriteFile calls straight to the standard handles, so every failure
// shows at the write that caused it rather than at some later flush. The
// handles are looked up at each write: whoever redirects standard output with
// SetStdHandle (the C runtime's _dup2 does) is followed.
#include "console.h"

#include "win32_api.h"

#include <climits>
#include <cstdio>
#include <cstring>

const char LineEnd[] = "\r\n";

namespace {

bool StandardOutputWasClosed = false;

bool IsOpen(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

int ErrorNumberFor(DWORD systemError) {
  switch (systemError) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ErrorDiskWrite;
    case ERROR_INVALID_HANDLE: return ErrorFileNotOpen;
    // Exit statuses are 32 bits wide here: the system's number fits as it is,
    // as long as it stays a positive int that cannot be taken for success.
    default: return (systemError > 0 && systemError <= INT_MAX) ? int(systemError) : ErrorDiskWrite;
  }
}

// 0 when every byte went out, else the run-time error number.
int WriteWhole(HANDLE handle, const char* text, size_t length) {
  if (!IsOpen(handle)) return ErrorFileNotOpen;
  while (length > 0) {
    const DWORD chunk = length > MAXDWORD ? MAXDWORD : DWORD(length);
    DWORD written = 0;
    if (!WriteFile(handle, text, chunk, &written, nullptr)) return ErrorNumberFor(GetLastError());
    if (written == 0) return ErrorDiskWrite;
    text += written;
    length -= written;
  }
  return 0;
}

// The system's own words for the error, as one line without its closing period.
void SystemMessage(int errorNumber, char* meaning, DWORD size) {
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                DWORD(errorNumber), 0, meaning, size, nullptr);
  for (DWORD i = 0; i < length; ++i)  // some messages run over several lines
    if (meaning[i] == '\r' || meaning[i] == '\n') meaning[i] = ' ';
  while (length > 0 && (meaning[length - 1] == ' ' || meaning[length - 1] == '.')) --length;
  if (length == 0) {
    snprintf(meaning, size, "system error %d", errorNumber);
    return;
  }
  meaning[length] = '\0';
}

}  // namespace

void PrepareConsole() {
  StandardOutputWasClosed = !IsOpen(GetStdHandle(STD_OUTPUT_HANDLE));
}

int WriteStandardOutput(const char* text) {
  if (StandardOutputWasClosed) return ErrorFileNotOpen;
  return WriteWhole(GetStdHandle(STD_OUTPUT_HANDLE), text, strlen(text));
}

void WriteStandardErrorLine(const char* text) {
  char line[240];
  if (snprintf(line, sizeof line, "%s%s", text, LineEnd) > 0) {
    WriteWhole(GetStdHandle(STD_ERROR_HANDLE), line, strlen(line));
  }
}

void ReportRuntimeError(int errorNumber) {
  char meaning[200];
  switch (errorNumber) {
    case ErrorDiskWrite: snprintf(meaning, sizeof meaning, "disk write error"); break;
    case ErrorFileNotOpen: snprintf(meaning, sizeof meaning, "file not open"); break;
    default: SystemMessage(errorNumber, meaning, sizeof meaning);
  }
  char line[300];
  const int length = snprintf(line, sizeof line, "Runtime error %d: %s on standard output%s",
                              errorNumber, meaning, LineEnd);
  if (length > 0) WriteWhole(GetStdHandle(STD_ERROR_HANDLE), line, strlen(line));
}
