// Mouse and keyboard state shared by the window's event thread and the game.
// Everything is guarded by one mutex; the buttons, the cursor and "is a key
// waiting" are mirrored in atomics, so reading them needs no lock. The game's
// poll of the left button and its wait for a key sleep on one condition
// variable, which every change they may care about notifies under the mutex,
// so no wake-up is lost between a look and the sleep.
#include "input_state.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

constexpr int32_t OtherButtons = ButtonRight | ButtonMiddle;
constexpr uint8_t EscapeChar = 27;

// The game polls a new press twice before it reads where it went down (the
// turn's poll, then the move's), and a release once before it takes the next
// press as a new one.
constexpr int SightingsOfPress = 2;
constexpr int SightingsOfRelease = 1;
// Left changes held back at most, beyond the one shown: two whole clicks.
constexpr int HeldCapacity = 4;
// The poll rests once it has given the same answer this many times more. Not
// sooner: a new press is polled twice in a row, and must be answered at once.
constexpr int SameAnswersBeforeRest = 3;
// A change wakes the resting poll at once; this only bounds the wait.
constexpr std::chrono::milliseconds LongestRestInTheProgram{50};

std::mutex StateLock;
std::condition_variable InputChanged;

// --- read without the lock; written under it ---
std::atomic<int32_t> Buttons{0};
// x in the high half, y in the low half, so one load gives a matching pair.
std::atomic<uint64_t> Cursor{0};
std::atomic<int> WaitingCount{0};  // mirrors Count
static_assert(std::atomic<uint64_t>::is_always_lock_free, "cursor reads must not lock");
static_assert(std::atomic<int32_t>::is_always_lock_free, "button reads must not lock");
static_assert(std::atomic<int>::is_always_lock_free, "key polls must not lock");

// --- everything below is guarded by StateLock ---

// Bumped by every change that the game's poll or key wait may care about.
uint64_t Changes = 0;

// The newest cursor position. While left changes are held back, the game is
// shown where the shown change happened instead.
uint64_t LiveCursor = 0;

// The left button as the game is shown it: when that last changed, whether
// the game must see it (SightingsOfPress or SightingsOfRelease polls) before
// the next change may show, and how often it has seen it.
uint64_t Batch = 1;      // the batch being taken in (BeginInputBatch)
uint64_t ShownBatch = 0; // the batch in which the shown state came; 0: none
bool ShownPromised = false;
uint64_t ShownAt = 0;    // where the shown change happened
int Sightings = 0;

// Left changes waiting behind the shown state, oldest first; they alternate
// with it, down, up, down, ...
struct HeldChange {
  bool down;
  uint64_t at;
};
HeldChange Held[HeldCapacity];
int HeldCount = 0;

// The game's poll: its last answer, how many times running it gave it since,
// and whether it rests now (it waits in a poll loop, and would have seen any
// change at once).
bool LastAnswer = false;
int SameAnswers = 0;
uint64_t ChangesAnswered = 0;
bool Resting = false;
std::chrono::milliseconds LongestRest = LongestRestInTheProgram;

// Ring buffer of waiting characters. Every 0 in it is followed by its code.
uint8_t Ring[KeyQueueCapacity];
int Head = 0;   // index of the oldest character
int Count = 0;
// True while the oldest character is the code of a pair whose 0 has already
// been taken: the reader is about to take it, so it is never dropped.
bool HeadIsPairCode = false;

uint64_t PackCursor(int32_t x, int32_t y) {
  return (uint64_t{static_cast<uint32_t>(x)} << 32) | uint64_t{static_cast<uint32_t>(y)};
}

void Changed() {
  ++Changes;
  InputChanged.notify_all();
}

bool ShownLeft() { return (Buttons.load(std::memory_order_relaxed) & ButtonLeft) != 0; }

// The left button as the window system last said, whatever is held back.
bool NewestLeft() { return HeldCount > 0 ? Held[HeldCount - 1].down : ShownLeft(); }

int SightingsNeeded(bool down) { return down ? SightingsOfPress : SightingsOfRelease; }

// Whether the next left change must wait until the game has seen the shown
// one as it must: the two came in one batch, or the shown one was promised (it
// came while the game rested in its poll, which would have seen it at once, or
// was held back itself). Otherwise the button is a state: a click that came in
// two batches while the game was busy elsewhere is not seen.
bool ShownMustBeSeenFirst() {
  return (ShownPromised || ShownBatch == Batch) && Sightings < SightingsNeeded(ShownLeft());
}

void ShowCursor() { Cursor.store(HeldCount > 0 ? ShownAt : LiveCursor, std::memory_order_release); }

void StoreButtons(int32_t buttons, bool down) {
  if (down) {
    Buttons.fetch_or(buttons, std::memory_order_release);
  } else {
    Buttons.fetch_and(~buttons, std::memory_order_release);
  }
}

void ShowLeft(bool down, uint64_t at, bool promised) {
  StoreButtons(ButtonLeft, down);
  ShownBatch = Batch;
  ShownPromised = promised;
  ShownAt = at;
  Sightings = 0;
  ShowCursor();
  Changed();
}

void TakeLeftChange(bool down, uint64_t at) {
  if (down == NewestLeft()) return;  // a release of a press the window never had
  if (HeldCount == 0 && !ShownMustBeSeenFirst()) {
    ShowLeft(down, at, Resting);
    return;
  }
  if (HeldCount == HeldCapacity) {
    // The newest held change and this one make a whole click that the game
    // has no room to see; the state after them is the same without both.
    --HeldCount;
  } else {
    Held[HeldCount++] = HeldChange{down, at};
  }
  ShowCursor();
  Changed();
}

bool HeldChangeDue() { return HeldCount > 0 && Sightings >= SightingsNeeded(ShownLeft()); }

void ShowDueHeldChange() {
  if (!HeldChangeDue()) return;
  const HeldChange next = Held[0];
  for (int i = 1; i < HeldCount; ++i) Held[i - 1] = Held[i];
  --HeldCount;
  ShowLeft(next.down, next.at, true);
}

void SeeShownLeft(bool down) {
  if (ShownLeft() == down && Sightings < SightingsOfPress) ++Sightings;
}

// Whether the poll may rest before it looks: it has given the same answer a
// few times running, and nothing is held back, so only a new change from the
// window can change its answer. A held change shows after a look or two, so
// the poll looks at once.
bool PollRestsNow() {
  return SameAnswers >= SameAnswersBeforeRest && HeldCount == 0 && Changes == ChangesAnswered;
}

// The poll's look: a held change that is due shows, and the game sees what is shown.
bool AnswerPoll() {
  ShowDueHeldChange();
  const bool down = ShownLeft();
  SeeShownLeft(down);
  if (down != LastAnswer) {
    LastAnswer = down;
    SameAnswers = 0;
  } else if (SameAnswers < SameAnswersBeforeRest) {
    ++SameAnswers;
  }
  ChangesAnswered = Changes;
  return down;
}

// The right and middle buttons are shown as they change: the game only reads
// them beside the left one.
void ShowOtherButtons(int32_t buttons, bool down) {
  StoreButtons(buttons, down);
  Changed();
}

void TakeButton(int32_t button, bool down, int32_t x, int32_t y) {
  LiveCursor = PackCursor(x, y);
  if (button == ButtonLeft) {
    TakeLeftChange(down, LiveCursor);
  } else if (button == ButtonRight || button == ButtonMiddle) {
    ShowOtherButtons(button, down);
  }
  ShowCursor();
}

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

void BeginInputBatch() {
  std::lock_guard<std::mutex> lock(StateLock);
  ++Batch;
}

void TakeButtonPress(int32_t button, int32_t x, int32_t y) {
  std::lock_guard<std::mutex> lock(StateLock);
  TakeButton(button, true, x, y);
}

void TakeButtonRelease(int32_t button, int32_t x, int32_t y) {
  std::lock_guard<std::mutex> lock(StateLock);
  TakeButton(button, false, x, y);
}

void TakeButtonsHeld(int32_t heldNow) {
  std::lock_guard<std::mutex> lock(StateLock);
  const int32_t lostOthers = Buttons.load(std::memory_order_relaxed) & OtherButtons & ~heldNow;
  if (lostOthers != 0) ShowOtherButtons(lostOthers, false);
  if ((heldNow & ButtonLeft) == 0) TakeLeftChange(false, LiveCursor);
}

void SetCursorPosition(int32_t x, int32_t y) {
  std::lock_guard<std::mutex> lock(StateLock);
  LiveCursor = PackCursor(x, y);
  ShowCursor();
}

// A lone 0, a pair whose code is 0 or Esc, or any other count would break the
// pairing that the reader relies on, so such input is ignored.
void QueueKeyChars(const uint8_t* chars, int count) {
  if (chars == nullptr || !IsWholeUnit(chars, count)) return;
  std::lock_guard<std::mutex> lock(StateLock);
  while (Count + count > KeyQueueCapacity) DropOldestUnit();
  for (int i = 0; i < count; ++i) {
    Ring[(Head + Count) % KeyQueueCapacity] = chars[i];
    ++Count;
  }
  WaitingCount.store(Count, std::memory_order_release);
  Changed();
}

void ResetInputState() {
  std::lock_guard<std::mutex> lock(StateLock);
  Buttons.store(0);
  Cursor.store(PackCursor(0, 0));
  LiveCursor = PackCursor(0, 0);
  Batch = 1;
  ShownBatch = 0;
  ShownPromised = false;
  ShownAt = LiveCursor;
  Sightings = 0;
  HeldCount = 0;
  LastAnswer = false;
  SameAnswers = 0;
  ChangesAnswered = Changes;
  Head = 0;
  Count = 0;
  HeadIsPairCode = false;
  WaitingCount.store(0);
  LongestRest = LongestRestInTheProgram;
}

bool PollLeftButton() {
  std::unique_lock<std::mutex> lock(StateLock);
  if (PollRestsNow()) {
    Resting = true;
    InputChanged.wait_for(lock, LongestRest, [] { return Changes != ChangesAnswered; });
    Resting = false;
  }
  return AnswerPoll();
}

bool PollLeftButton(void (*rest)()) {
  std::unique_lock<std::mutex> lock(StateLock);
  if (PollRestsNow()) {
    Resting = true;
    lock.unlock();
    rest();
    lock.lock();
    Resting = false;
  }
  return AnswerPoll();
}

int32_t HeldButtons() { return Buttons.load(std::memory_order_acquire); }

void CursorPosition(int32_t& x, int32_t& y) {
  const uint64_t packed = Cursor.load(std::memory_order_acquire);
  x = static_cast<int32_t>(static_cast<uint32_t>(packed >> 32));
  y = static_cast<int32_t>(static_cast<uint32_t>(packed));
}

bool HasKeyChar() { return WaitingCount.load(std::memory_order_acquire) > 0; }

uint8_t TakeKeyChar() {
  std::unique_lock<std::mutex> lock(StateLock);
  InputChanged.wait(lock, [] { return Count > 0; });
  const uint8_t c = At(0);
  Head = (Head + 1) % KeyQueueCapacity;
  --Count;
  HeadIsPairCode = (c == 0);
  WaitingCount.store(Count, std::memory_order_release);
  return c;
}

bool GamePollRests() {
  std::lock_guard<std::mutex> lock(StateLock);
  return Resting;
}

void SetLongestRestForTests(int32_t milliseconds) {
  std::lock_guard<std::mutex> lock(StateLock);
  LongestRest = std::chrono::milliseconds(milliseconds);
}
