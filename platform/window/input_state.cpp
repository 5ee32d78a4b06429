// Mouse and keyboard state shared by the window's event thread and the game.
// The game polls buttons, cursor and "is a key waiting" in tight loops, so
// those reads are single atomic loads; only the key queue itself is guarded by
// a mutex, and a reader waiting for a key sleeps on a condition variable.
#include "input_state.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

constexpr int32_t AllButtons = ButtonLeft | ButtonRight | ButtonMiddle;
constexpr uint8_t EscapeChar = 27;

std::atomic<int32_t> Buttons{0};
// Set by the game's poll, cleared when a lost release is let go or a press
// comes: whether the game has seen the left button's latest change.
std::atomic<bool> GameSawLeftUp{false};
std::atomic<bool> GameSawLeftDown{false};

// Waits, 20 ms at most, until the game has seen the change. The game polls
// without pause while it waits for the button; it may be drawing meanwhile,
// which takes well under a millisecond.
void WaitUntilGameSaw(const std::atomic<bool>& seen) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
  while (!seen.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::yield();
  }
}

// x in the high half, y in the low half, so one load gives a matching pair.
std::atomic<uint64_t> Cursor{0};
static_assert(std::atomic<uint64_t>::is_always_lock_free, "cursor reads must not lock");
static_assert(std::atomic<int32_t>::is_always_lock_free, "button reads must not lock");
static_assert(std::atomic<int>::is_always_lock_free, "key polls must not lock");

uint64_t PackCursor(int32_t x, int32_t y) {
  return (uint64_t{static_cast<uint32_t>(x)} << 32) | uint64_t{static_cast<uint32_t>(y)};
}

// Ring buffer of waiting characters. Every 0 in it is followed by its code.
// QueueLock guards everything here; WaitingCount mirrors Count so that polling
// needs no lock.
std::mutex QueueLock;
std::condition_variable QueueFilled;
uint8_t Ring[KeyQueueCapacity];
int Head = 0;   // index of the oldest character
int Count = 0;
// True while the oldest character is the code of a pair whose 0 has already
// been taken: the reader is about to take it, so it is never dropped.
bool HeadIsPairCode = false;
std::atomic<int> WaitingCount{0};

uint8_t At(int offset) { return Ring[(Head + offset) % KeyQueueCapacity]; }

// Removes `length` characters starting `offset` places after the oldest,
// closing the gap by moving the older ones up.
void RemoveAt(int offset, int length) {
  for (int i = offset - 1; i >= 0; --i) {
    Ring[(Head + i + length) % KeyQueueCapacity] = At(i);
  }
  Head = (Head + length) % KeyQueueCapacity;
  Count -= length;
}

// Drops the oldest whole unit (one character, or a 0 with its code) that the
// reader has not started on.
void DropOldestUnit() {
  const int offset = HeadIsPairCode ? 1 : 0;
  RemoveAt(offset, At(offset) == 0 ? 2 : 1);
}

bool IsWholeUnit(const uint8_t* chars, int count) {
  if (count == 1) return chars[0] != 0;
  if (count == 2) return chars[0] == 0 && chars[1] != 0 && chars[1] != EscapeChar;
  return false;
}

}  // namespace

void SetButtonDown(int32_t button) {
  if ((button & ButtonLeft) != 0) GameSawLeftDown.store(false, std::memory_order_relaxed);
  Buttons.fetch_or(button & AllButtons, std::memory_order_release);
}

void SetButtonUp(int32_t button) {
  Buttons.fetch_and(~(button & AllButtons), std::memory_order_release);
}

void ReleaseButtonsNotHeld(int32_t heldNow, bool showToGame) {
  const int32_t lost = HeldButtons() & ~heldNow;
  if (lost == 0) return;
  GameSawLeftUp.store(false, std::memory_order_relaxed);
  SetButtonUp(lost);
  if (showToGame && (lost & ButtonLeft) != 0) WaitUntilGameSaw(GameSawLeftUp);
}

void ReleaseButton(int32_t button, bool pressSeenLate) {
  if (pressSeenLate && (button & ButtonLeft) != 0) WaitUntilGameSaw(GameSawLeftDown);
  SetButtonUp(button);
}

void SetCursorPosition(int32_t x, int32_t y) {
  Cursor.store(PackCursor(x, y), std::memory_order_release);
}

// A lone 0, a pair whose code is 0 or Esc, or any other count would break the
// pairing that the reader relies on, so such input is ignored.
void QueueKeyChars(const uint8_t* chars, int count) {
  if (chars == nullptr || !IsWholeUnit(chars, count)) return;
  {
    std::lock_guard<std::mutex> lock(QueueLock);
    while (Count + count > KeyQueueCapacity) DropOldestUnit();
    for (int i = 0; i < count; ++i) {
      Ring[(Head + Count) % KeyQueueCapacity] = chars[i];
      ++Count;
    }
    WaitingCount.store(Count, std::memory_order_release);
  }
  QueueFilled.notify_all();
}

void ResetInputState() {
  Buttons.store(0);
  Cursor.store(PackCursor(0, 0));
  std::lock_guard<std::mutex> lock(QueueLock);
  Head = 0;
  Count = 0;
  HeadIsPairCode = false;
  WaitingCount.store(0);
}

int32_t HeldButtons() { return Buttons.load(std::memory_order_acquire); }

void NoteGameSawLeftButtonUp() {
  if (!GameSawLeftUp.load(std::memory_order_relaxed)) GameSawLeftUp.store(true, std::memory_order_release);
}

void NoteGameSawLeftButtonDown() {
  if (!GameSawLeftDown.load(std::memory_order_relaxed)) GameSawLeftDown.store(true, std::memory_order_release);
}

void CursorPosition(int32_t& x, int32_t& y) {
  const uint64_t packed = Cursor.load(std::memory_order_acquire);
  x = static_cast<int32_t>(static_cast<uint32_t>(packed >> 32));
  y = static_cast<int32_t>(static_cast<uint32_t>(packed));
}

bool HasKeyChar() { return WaitingCount.load(std::memory_order_acquire) > 0; }

uint8_t TakeKeyChar() {
  std::unique_lock<std::mutex> lock(QueueLock);
  QueueFilled.wait(lock, [] { return Count > 0; });
  const uint8_t c = At(0);
  Head = (Head + 1) % KeyQueueCapacity;
  --Count;
  HeadIsPairCode = (c == 0);
  WaitingCount.store(Count, std::memory_order_release);
  return c;
}
