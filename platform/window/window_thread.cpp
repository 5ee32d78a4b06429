#include "window_thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "input_state.h"
#include "window_backend.h"
#include "window_frame.h"

namespace {

// --- handed over once, from the window's thread to OpenWindow ---
std::mutex StartMutex;
std::condition_variable StartReported;
bool StartDone = false;
bool StartSucceeded = false;

// The program is ending: the next wake-up stops the window's thread, which
// then says so.
std::atomic<bool> Ending{false};
std::atomic<bool> Parked{false};

void ReportStart(bool succeeded) {
  std::lock_guard<std::mutex> lock(StartMutex);
  StartDone = true;
  StartSucceeded = succeeded;
  StartReported.notify_one();
}

void RunWindowThread() {
  const bool opened = OpenNativeWindow();
  ReportStart(opened);
  if (!opened) return;
  for (;;) {
    WaitForEvents();
    // Input found waiting together was held back on the way (a busy
    // machine): the input state keeps each change of it for the game to see.
    BeginInputBatch();
    TakeWaitingEvents();
    ShowFrame();
  }
}

// Runs when the program ends normally (main returns, or exit is called),
// before the static objects built ahead of InitGraph are destroyed: among
// them is the input state, which the window's thread writes on every key and
// button. The thread is stopped first, so it never touches them again.
void StopWindowThreadAtExit() {
  Ending.store(true, std::memory_order_release);
  WakeWindow();
  for (int waited = 0; waited < 1000 && !Parked.load(std::memory_order_acquire); ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

bool OpenWindow() {
  try {
    std::thread(RunWindowThread).detach();
  } catch (const std::system_error&) {
    return false;
  }
  std::unique_lock<std::mutex> lock(StartMutex);
  while (!StartReported.wait_for(lock, std::chrono::milliseconds(50), [] { return StartDone; })) {
    CheckWindowSystemWhileOpening();
  }
  if (StartSucceeded) atexit(StopWindowThreadAtExit);
  return StartSucceeded;
}

void TakeWakeUp() {
  if (Ending.load(std::memory_order_acquire)) {
    // Takes no more events and shows nothing more.
    Parked.store(true, std::memory_order_release);
    for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
  }
  FrameChanged();
}
