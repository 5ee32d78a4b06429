// Unbuffered writes straight to the descriptors, so every failure shows at the
// write that caused it rather than at some later flush.
#include "console.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <cstdio>

const char LineEnd[] = "\n";

namespace {

// Set when PrepareConsole had to put /dev/null on descriptor 1. Writes there would succeed, so
// WriteStandardOutput checks this flag to report the loss.
bool StandardOutputWasClosed = false;

int ErrorNumberFor(int systemError) {
  switch (systemError) {
    case ENOSPC: return ErrorDiskWrite;
    case EBADF: return ErrorFileNotOpen;
    // Other system errors from 1 to 255 keep their own number; anything outside that range counts
    // as a disk write error.
    default: return (systemError > 0 && systemError < 256) ? systemError : ErrorDiskWrite;
  }
}

const char* MeaningOf(int errorNumber) {
  switch (errorNumber) {
    case ErrorDiskWrite: return "disk write error";
    case ErrorFileNotOpen: return "file not open";
    default: return strerror(errorNumber);
  }
}

}  // namespace

void PrepareConsole() {
  for (int fd = 0; fd <= 2; ++fd) {
    // A closed descriptor from 0 to 2 must be filled, or the next file opened would take its
    // number and receive console output.
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int placeholder = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (placeholder != -1 && placeholder != fd) {  // open takes the lowest free number
      dup2(placeholder, fd);
      close(placeholder);
    }
    if (fd == 1) StandardOutputWasClosed = true;
  }
  // A write to a pipe without a reader then fails with EPIPE, which WriteStandardOutput returns,
  // instead of killing the program.
  signal(SIGPIPE, SIG_IGN);
}

int WriteStandardOutput(const char* text) {
  if (StandardOutputWasClosed) return ErrorFileNotOpen;
  size_t left = strlen(text);
  while (left > 0) {
    // A write may take only part of the text, so the loop goes on from where it stopped.
    const ssize_t written = write(STDOUT_FILENO, text, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return ErrorNumberFor(errno);
    }
    if (written == 0) return ErrorDiskWrite;
    text += written;
    left -= size_t(written);
  }
  return 0;
}

void WriteStandardErrorLine(const char* text) {
  char line[240];
  const int length = snprintf(line, sizeof line, "%s%s", text, LineEnd);
  // snprintf returns the length the uncut line would have; strlen gives what fitted.
  if (length > 0) (void)!write(STDERR_FILENO, line, strlen(line));
}

void ReportRuntimeError(int errorNumber) {
  char line[160];
  const int length = snprintf(line, sizeof line, "Runtime error %d: %s on standard output\n",
                              errorNumber, MeaningOf(errorNumber));
  if (length > 0) (void)!write(STDERR_FILENO, line, size_t(length));
}
