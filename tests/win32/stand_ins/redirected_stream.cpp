#include "redirected_stream.h"

#include "win32_api.h"

#include <stdexcept>

namespace {

void* Check(HANDLE handle, const char* what) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
    throw std::runtime_error(std::string("cannot make the stand-in: ") + what);
  return handle;
}

std::string TemporaryFilePath() {
  char folder[MAX_PATH + 1], path[MAX_PATH + 1];
  // With 0 as its number, GetTempFileNameA picks an unused name and creates the empty file, which
  // OpenFile then finds with OPEN_EXISTING.
  if (GetTempPathA(sizeof folder, folder) == 0 || GetTempFileNameA(folder, "fir", 0, path) == 0)
    throw std::runtime_error("no temporary file");
  return path;
}

HANDLE OpenFile(const std::string& path, DWORD access) {
  // Both kinds of sharing are allowed so that FileContents can open the file while the writing
  // handle is still open.
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A pipe that takes nothing more: a buffer of one byte (the system may round
// it up), filled a byte at a time until a write is refused.
void MakeFullPipe(HANDLE& writeEnd, HANDLE& readEnd) {
  // Together with the process id this gives each pipe a name of its own, within a run and between
  // runs side by side.
  static int count = 0;
  const std::string name =
      "\\\\.\\pipe\\fiveinarow-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count);
  writeEnd = Check(CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 1, 1,
                                    0, nullptr),
                   "named pipe");
  readEnd = Check(CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), "pipe client");
  // The limit of 1,048,576 bytes keeps a pipe that never fills from looping without end.
  for (int i = 0; i < (1 << 20); ++i) {
    DWORD written = 0;
    if (!WriteFile(writeEnd, "x", 1, &written, nullptr)) throw std::runtime_error("pipe refused a byte");
    // A full byte pipe in PIPE_NOWAIT mode reports success with nothing written, so the count is
    // the sign of fullness, not the return value.
    if (written == 0) return;
  }
  throw std::runtime_error("the pipe never filled up");
}

}  // namespace

RedirectedStream::RedirectedStream(StandardStream stream, StandIn standIn)
    : which_(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE),
      previous_(GetStdHandle(which_)) {
  HANDLE set = nullptr;
  switch (standIn) {
    case StandIn::File:
    case StandIn::ReadOnlyFile:
      path_ = TemporaryFilePath();
      set = standIn_ = Check(OpenFile(path_, standIn == StandIn::File ? GENERIC_WRITE : GENERIC_READ), "file");
      break;
    case StandIn::BrokenPipe: {
      HANDLE readEnd = nullptr;
      if (!CreatePipe(&readEnd, &set, nullptr, 0)) throw std::runtime_error("no pipe");
      CloseHandle(readEnd);
      standIn_ = set;
      break;
    }
    case StandIn::FullPipe: {
      HANDLE writeEnd = nullptr, readEnd = nullptr;
      MakeFullPipe(writeEnd, readEnd);
      set = standIn_ = writeEnd;
      // The reading end stays open for the object's life; closed, it would turn the full pipe into
      // a broken one.
      otherEnd_ = readEnd;
      break;
    }
    case StandIn::ClosedHandle:
      path_ = TemporaryFilePath();
      // standIn_ stays null here, so the destructor does not close the handle a second time.
      set = Check(OpenFile(path_, GENERIC_WRITE), "file");
      CloseHandle(set);  // the value stays set: nothing opened since can have taken it
      break;
    case StandIn::NoHandle:
      break;
  }
  SetStdHandle(which_, set);
}

RedirectedStream::~RedirectedStream() {
  SetStdHandle(which_, previous_);
  if (standIn_ != nullptr) CloseHandle(standIn_);
  if (otherEnd_ != nullptr) CloseHandle(otherEnd_);
  if (!path_.empty()) DeleteFileA(path_.c_str());
}

std::string RedirectedStream::FileContents() const {
  // A fresh handle starts at the beginning of the file and leaves the writer's position alone.
  const HANDLE file = Check(OpenFile(path_, GENERIC_READ), "file to read");
  std::string contents;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) contents.append(buffer, got);
  CloseHandle(file);
  return contents;
}

std::string SystemMessage(unsigned long errorNumber) {
  char message[1024];
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      errorNumber, 0, message, sizeof message, nullptr);
  // FormatMessageA returns 0 when it fails, which makes the string empty without reading the unset
  // buffer.
  return std::string(message, length);
}
