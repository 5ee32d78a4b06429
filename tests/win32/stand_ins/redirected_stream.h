#pragma once
// Points standard output or standard error at a stand-in, through SetStdHandle,
// for the life of the object, then puts back the handle it had.
#include <string>

enum class StandardStream { Output, Error };

enum class StandIn {
  File,          // a new, empty file
  ReadOnlyFile,  // a file opened for reading only
  BrokenPipe,    // a pipe whose reading end is closed
  FullPipe,      // a non-blocking pipe, never read, whose buffer is full
  ClosedHandle,  // a handle closed before anything is written to it
  NoHandle,      // none at all, as a program started without standard output has
};

class RedirectedStream {
 public:
  RedirectedStream(StandardStream stream, StandIn standIn);
  ~RedirectedStream();
  RedirectedStream(const RedirectedStream&) = delete;
  RedirectedStream& operator=(const RedirectedStream&) = delete;

  // Everything written to a File stand-in so far.
  std::string FileContents() const;

 private:
  unsigned long which_;     // STD_OUTPUT_HANDLE or STD_ERROR_HANDLE
  void* previous_;          // the handle to put back
  void* standIn_ = nullptr; // the handle set, when it is ours to close
  void* otherEnd_ = nullptr;
  std::string path_;        // of a file stand-in
};

// The system's own message for an error number, exactly as FormatMessageA
// gives it; empty when it has none.
std::string SystemMessage(unsigned long errorNumber);
