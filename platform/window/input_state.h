#pragma once
// Mouse and keyboard state shared between the window's event thread (writer)
// and the game thread (reader). Safe to call from both threads at once.
//
// The window's thread hands in plain facts: a button going down or up with
// where it happened, the buttons the window system says are held, the cursor,
// characters. This state alone decides what the game's poll of the left button
// answers, and wakes the game when that may have changed. The window's thread
// never waits for the game.
#include <cstdint>

constexpr int32_t ButtonLeft = 1;
constexpr int32_t ButtonRight = 2;
constexpr int32_t ButtonMiddle = 4;
constexpr int KeyQueueCapacity = 31;

// --- written by the window's thread ---

// The window's thread takes in the events that wait, one batch after the
// other, and calls this before each batch. Left-button changes that come in
// one batch were held back on the way (a busy machine), so none of them is
// lost to the game: each waits until the game has seen the one before it.
void BeginInputBatch();
// A button going down or up at (x, y), in picture pixels. A left change the
// game has not yet seen as it must is held back behind it: a press that came
// together with its release, or while the game rested in its poll, stays down
// until the game has polled it twice (the turn's poll and the move's), and the
// cursor stays where it went down meanwhile; a release held back or let go
// behind the game's back stays up until the game has polled it once.
void TakeButtonPress(int32_t button, int32_t x, int32_t y);
void TakeButtonRelease(int32_t button, int32_t x, int32_t y);
// The buttons that the window system says are held now: any other button held
// for the game was released where the window could not hear it.
void TakeButtonsHeld(int32_t heldNow);
void SetCursorPosition(int32_t x, int32_t y);
// Queues one character, or a pair (0 then a code). When the queue would hold
// more than KeyQueueCapacity characters, the oldest character is dropped first,
// or the oldest pair when the oldest character is 0. A pair is queued whole,
// and the code of a pair whose 0 has already been taken is never dropped.
// Anything else (a lone 0, a pair whose code is 0 or 27, count not 1 or 2) is
// ignored.
void QueueKeyChars(const uint8_t* chars, int count);

// Back to the start state, the longest rest the program's own; for tests.
void ResetInputState();

// --- read by the game thread ---

// The game's poll of the left button: whether it is down, as the game is to
// see it. It answers at once while something changes; once it has given the
// same answer a few times running, and no change is held back for it, it
// rests until a button or a key changes (or the longest rest has passed)
// before it looks again: the answers are those of a poll without pause, in
// the same order.
bool PollLeftButton();
// The same poll for a game that cannot sleep here (the web page, where it runs
// on the browser's own thread): where the poll would rest, it calls `rest`
// with nothing locked, and then looks. Whatever the window hands in meanwhile
// came while the game rested.
bool PollLeftButton(void (*rest)());
int32_t HeldButtons();                       // sum of the buttons held
void CursorPosition(int32_t& x, int32_t& y); // both from the same update
bool HasKeyChar();                           // never blocks
uint8_t TakeKeyChar();                       // removes the oldest; waits until one is queued

// Whether the game's poll is resting now; for tests.
bool GamePollRests();
// The longest rest of PollLeftButton: 50 ms in the program, a safety net only,
// as every change wakes the poll. Tests make it long, so that only a change's
// wake-up can end a rest within their limits.
void SetLongestRestForTests(int32_t milliseconds);
