// The picture's handoff between the drawing thread and the window's thread,
// without a window: a drawer stands in for the game, a shower for the window,
// and a counted queue for SDL's event queue that carries the wake-ups.
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "frame_handoff.h"

namespace {

// The wake-ups sent and not yet taken: what would sit in SDL's event queue.
class WakeUpQueue {
 public:
  // Returns how many were already waiting.
  int Push() {
    std::lock_guard<std::mutex> lock(mutex_);
    const int before = waiting_++;
    arrived_.notify_one();
    return before;
  }
  // Takes one; false once the drawer is done and none is left.
  bool Take() {
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait(lock, [this] { return waiting_ > 0 || closed_; });
    if (waiting_ == 0) return false;
    --waiting_;
    return true;
  }
  void Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    arrived_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  int waiting_ = 0;
  bool closed_ = false;
};

size_t LastPixel(const Canvas& canvas) { return size_t(canvas.width) * size_t(canvas.height) - 1; }

TEST(FrameHandoffTest, EveryChangeIsShownWholeWithAtMostOneWakeUpWaiting) {
  constexpr int Drawings = 20000;
  WakeUpQueue queue;
  int wakeUpsAlreadyWaiting = 0;
  int wakeUps = 0;

  int torn = 0;
  uint8_t lastShown = 0;
  std::thread shower([&] {
    while (queue.Take()) {
      const Canvas& frame = LockFrameForShowing();
      const uint8_t first = frame.pixels[0];
      const uint8_t last = frame.pixels[LastPixel(frame)];
      UnlockFrameAfterShowing();
      if (first != last) ++torn;
      lastShown = first;
    }
  });

  uint8_t drawn = 0;
  for (int i = 1; i <= Drawings; ++i) {
    drawn = uint8_t(1 + i % 250);
    const Canvas& frame = LockFrameForDrawing();
    frame.pixels[0] = drawn;  // one drawing call: both ends of the frame
    frame.pixels[LastPixel(frame)] = drawn;
    if (UnlockFrameAfterDrawing()) {
      ++wakeUps;
      if (queue.Push() != 0) ++wakeUpsAlreadyWaiting;
    }
  }
  // Once the drawing is done, the window thread is only told to end when it
  // has taken every wake-up; the last one must have brought the last picture.
  queue.Close();
  shower.join();

  EXPECT_EQ(torn, 0);
  EXPECT_EQ(wakeUpsAlreadyWaiting, 0);
  EXPECT_GE(wakeUps, 1);
  EXPECT_EQ(lastShown, drawn);

  // Nothing drawn since the last showing: no wake-up is pending, so the next
  // drawing asks for one again, and only that one.
  LockFrameForDrawing();
  EXPECT_TRUE(UnlockFrameAfterDrawing());
  LockFrameForDrawing();
  EXPECT_FALSE(UnlockFrameAfterDrawing());
}

}  // namespace
