#include "frame_handoff.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace {

uint8_t FramePixels[ScreenWidth * ScreenHeight];  // zero: black
const Canvas Frame{FramePixels, ScreenWidth, ScreenHeight, 0, 0};

std::atomic_flag FrameLock = ATOMIC_FLAG_INIT;
bool WakeUpPending = false;  // guarded by FrameLock

void Lock() {
  // The holder keeps the lock for at most a frame copy (well under a
  // millisecond); after a short spin give the core away in case the holder
  // is waiting for one.
  for (int spins = 0; FrameLock.test_and_set(std::memory_order_acquire); ++spins) {
    if (spins >= 100) std::this_thread::yield();
  }
}

void Unlock() { FrameLock.clear(std::memory_order_release); }

}  // namespace

const Canvas& LockFrameForDrawing() {
  Lock();
  return Frame;
}

bool UnlockFrameAfterDrawing() {
  const bool wake = !WakeUpPending;
  WakeUpPending = true;
  Unlock();
  return wake;
}

const Canvas& LockFrameForShowing() {
  Lock();
  WakeUpPending = false;
  return Frame;
}

void UnlockFrameAfterShowing() { Unlock(); }

PictureChanges TakeFrameChanges(uint8_t* shown, bool whole) {
  static uint8_t copy[sizeof FramePixels];  // only the window's thread shows
  const Canvas& frame = LockFrameForShowing();
  memcpy(whole ? shown : copy, frame.pixels, sizeof copy);
  UnlockFrameAfterShowing();
  if (whole) return PictureChanges{1, {WholePicture}};
  return TakeChanges(copy, shown);
}
