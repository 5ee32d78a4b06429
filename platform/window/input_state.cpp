// Mouse and keyboard state on the program's one thread: no locks, and a rest
// that is the window system's own wait for its next event.
#include "input_state.h"

namespace {

constexpr int32_t OtherButtons = ButtonRight | ButtonMiddle;
constexpr uint8_t EscapeChar = 27;

// Left changes held back at most, beyond the one shown: two whole clicks.
constexpr int HeldCapacity = 4;
// The poll rests once it has given the same answer this many times more. Not
// sooner: a new press is polled twice in a row (the turn's, then the move's),
// and must be answered at once.
constexpr int SameAnswersBeforeRest = 3;
// Anything that comes ends a rest at once; this only bounds it.
constexpr int32_t LongestRestInTheProgramMs = 50;

struct Point {
  int32_t x = 0, y = 0;
};

int32_t Buttons = 0;

// Bumped by every change that the game's poll may care about.
uint64_t Changes = 0;

// The newest cursor position, and where the game is shown it: while left
// changes are held back, where the shown change happened.
Point LiveCursor;
Point ShownCursor;

// The left button as the game is shown it: when that last changed, whether
// the game must see it before the next change may show, and what of it the
// game has seen: how often the poll answered it, and for a press whether
// the game read where it went down.
uint64_t Batch = 1;      // the batch being taken in (BeginInputBatch)
uint64_t ShownBatch = 0; // the batch in which the shown state came; 0: none
bool ShownPromised = false;
Point ShownAt;           // where the shown change happened
int ShownAnswers = 0;
bool ShownPlaceRead = false;

// Left changes waiting behind the shown state, oldest first; they alternate
// with it, down, up, down, ...
struct HeldChange {
  bool down;
  Point at;
};
HeldChange Held[HeldCapacity];
int HeldCount = 0;

// The game's poll: its last answer, how many times running it gave it since,
// and whether it rests now (it waits in its look, and would have seen any
// change at once).
bool LastAnswer = false;
int SameAnswers = 0;
uint64_t ChangesAnswered = 0;
bool Resting = false;
int32_t LongestRest = LongestRestInTheProgramMs;

// Ring buffer of waiting characters. Every 0 in it is followed by its code.
uint8_t Ring[KeyQueueCapacity];
int Head = 0;   // index of the oldest character
int Count = 0;
// True while the oldest character is the code of a pair whose 0 has already
// been taken: the reader is about to take it, so it is never dropped.
bool HeadIsPairCode = false;

bool ShownLeft() { return (Buttons & ButtonLeft) != 0; }

// The left button as the window system last said, whatever is held back.
bool NewestLeft() { return HeldCount > 0 ? Held[HeldCount - 1].down : ShownLeft(); }

// What the game must have seen of the shown change before the next may show.
// A release: one answer of the poll. A press: where it went down, read by
// ReadMouseState once the poll has answered it, as a move reads it; or, where
// the game does not read it (a press held through the redraw after a move),
// as many answers as a poll gives before it would rest: the game is plainly
// waiting for the button to go up.
bool ShownSeen() {
  if (!ShownLeft()) return ShownAnswers > 0;
  return ShownPlaceRead || ShownAnswers >= SameAnswersBeforeRest;
}

// Whether the next left change must wait until the game has seen the shown
// one: the two came in one batch, or the shown one was promised (it came
// while the game rested in its poll, which would have seen it at once, or was
// held back itself). Otherwise the button is a state: a click whose press and
// release came in two looks while the game was busy elsewhere is not seen.
bool ShownMustBeSeenFirst() { return (ShownPromised || ShownBatch == Batch) && !ShownSeen(); }

void ShowCursor() { ShownCursor = HeldCount > 0 ? ShownAt : LiveCursor; }

void ShowLeft(bool down, Point at, bool promised) {
  Buttons = down ? Buttons | ButtonLeft : Buttons & ~ButtonLeft;
  ShownBatch = Batch;
  ShownPromised = promised;
  ShownAt = at;
  ShownAnswers = 0;
  ShownPlaceRead = false;
  ShowCursor();
  ++Changes;
}

void ApplyLeftChange(bool down, Point at) {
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
  ++Changes;
}

void ShowDueHeldChange() {
  if (HeldCount == 0 || !ShownSeen()) return;
  const HeldChange next = Held[0];
  for (int i = 1; i < HeldCount; ++i) Held[i - 1] = Held[i];
  --HeldCount;
  ShowLeft(next.down, next.at, true);
}

// Whether the poll may rest in its look: it has given the same answer a few
// times running, and nothing is held back, so only something new from the
// window can change its answer. A held change shows after a look or two, so
// the poll looks at once.
bool PollMayRest() {
  return SameAnswers >= SameAnswersBeforeRest && HeldCount == 0 && Changes == ChangesAnswered;
}

// The poll's answer: a held change that is due shows, and the game sees what
// is shown.
bool AnswerPoll() {
  ShowDueHeldChange();
  const bool down = ShownLeft();
  if (ShownAnswers < SameAnswersBeforeRest) ++ShownAnswers;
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
  Buttons = down ? Buttons | buttons : Buttons & ~buttons;
  ++Changes;
}

void ApplyButton(int32_t button, bool down, int32_t x, int32_t y) {
  LiveCursor = Point{x, y};
  if (button == ButtonLeft) {
    ApplyLeftChange(down, LiveCursor);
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

void BeginInputBatch() { ++Batch; }

void OnButtonPress(int32_t button, int32_t x, int32_t y) { ApplyButton(button, true, x, y); }

void OnButtonRelease(int32_t button, int32_t x, int32_t y) { ApplyButton(button, false, x, y); }

void OnButtonsHeld(int32_t heldNow) {
  const int32_t lostOthers = Buttons & OtherButtons & ~heldNow;
  if (lostOthers != 0) ShowOtherButtons(lostOthers, false);
  if ((heldNow & ButtonLeft) == 0) ApplyLeftChange(false, LiveCursor);
}

void OnCursorMoved(int32_t x, int32_t y) {
  LiveCursor = Point{x, y};
  ShowCursor();
}

// A lone 0, a pair whose code is 0 or Esc, or any other count would break the
// pairing that the reader relies on, so such input is ignored.
void OnKeyChars(const uint8_t* chars, int count) {
  if (chars == nullptr || !IsWholeUnit(chars, count)) return;
  while (Count + count > KeyQueueCapacity) DropOldestUnit();
  for (int i = 0; i < count; ++i) {
    Ring[(Head + Count) % KeyQueueCapacity] = chars[i];
    ++Count;
  }
  ++Changes;
}

void ResetInputState() {
  Buttons = 0;
  LiveCursor = ShownCursor = ShownAt = Point{};
  Batch = 1;
  ShownBatch = 0;
  ShownPromised = false;
  ShownAnswers = 0;
  ShownPlaceRead = false;
  HeldCount = 0;
  LastAnswer = false;
  SameAnswers = 0;
  ChangesAnswered = Changes;
  Resting = false;
  Head = 0;
  Count = 0;
  HeadIsPairCode = false;
  LongestRest = LongestRestInTheProgramMs;
}

bool PollLeftButton(LookAtWindow look) {
  look(0);
  // What the look found had come before the poll could rest; only what comes
  // during the rest came while the game waited.
  if (PollMayRest()) {
    Resting = true;
    look(LongestRest);
    Resting = false;
  }
  return AnswerPoll();
}

int32_t HeldButtons() { return Buttons; }

void ReadMouse(int32_t& x, int32_t& y, int32_t& buttons) {
  x = ShownCursor.x;
  y = ShownCursor.y;
  buttons = Buttons;
  if (ShownLeft() && ShownAnswers > 0) ShownPlaceRead = true;
}

bool HasKeyChar() { return Count > 0; }

uint8_t NextKeyChar() {
  if (Count == 0) return 0;
  const uint8_t c = At(0);
  Head = (Head + 1) % KeyQueueCapacity;
  --Count;
  HeadIsPairCode = (c == 0);
  return c;
}

void SetLongestRestForTests(int32_t milliseconds) { LongestRest = milliseconds; }

int32_t LongestRestMs() { return LongestRest; }
