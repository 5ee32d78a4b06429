#pragma once
// Mouse and keyboard state between the window system's code, which hands in
// what happened, and the game's polls, which read it. Everything runs on the
// program's one thread: a poll takes in what the window system has for it
// (its look, below) and then answers.
//
// The window system's code hands in plain facts: a button going down or up
// with where it happened, the buttons the window system says are held, the
// cursor, characters. This state alone decides what the game's poll of the
// left button answers.
#include <cstdint>

constexpr int32_t ButtonLeft = 1;
constexpr int32_t ButtonRight = 2;
constexpr int32_t ButtonMiddle = 4;
constexpr int KeyQueueCapacity = 31;

// --- handed in by the window system's code ---

// All that one look at the window takes in is one batch; the look calls this
// first. Left-button changes that come in one batch were held back on the way
// (a busy machine, or a game busy drawing), so none of them is lost to the
// game: each waits until the game has seen the one before it.
void BeginInputBatch();
// A button going down or up at (x, y), in picture pixels. A left change the
// game has not yet seen as it must is held back behind it: a press that came
// together with its release, or while the game rested in its poll, stays down
// until the game has read where it went down (ReadMouseState, after a poll
// answered it), or its poll has answered it down as often as before a rest,
// as when a press is waited out (the cursor stays where it went down
// meanwhile); a release held back, or let go behind the game's back, stays
// up until a poll has answered it.
void OnButtonPress(int32_t button, int32_t x, int32_t y);
void OnButtonRelease(int32_t button, int32_t x, int32_t y);
// The buttons that the window system says are held now: any other button held
// for the game was released where the window could not hear it.
void OnButtonsHeld(int32_t heldNow);
void OnCursorMoved(int32_t x, int32_t y);
// One character, or a pair (0 then a code). When the queue would hold more
// than KeyQueueCapacity characters, the oldest character is dropped first, or
// the oldest pair when the oldest character is 0. A pair is queued whole, and
// the code of a pair whose 0 has already been taken is never dropped.
// Anything else (a lone 0, a pair whose code is 0 or 27, count not 1 or 2) is
// ignored.
void OnKeyChars(const uint8_t* chars, int count);

// Back to the start state, with the program's own longest rest; for tests.
void ResetInputState();

// --- asked by the game's polls ---

// One look at the window: takes in what the window system has, as one batch
// (BeginInputBatch, then the On... calls), waiting up to waitMs for something
// when nothing has come yet; 0 waits not at all.
using LookAtWindow = void (*)(int waitMs);

// The game's poll of the left button: whether it is down, as the game is to
// see it. It looks at once while something changes; once it has given the
// same answer a few times running, and no change is held back for it, it
// rests in the look (at most the longest rest) until something comes: the
// answers are those of a poll without pause, in the same order.
bool PollLeftButton(LookAtWindow look);
int32_t HeldButtons();  // sum of the buttons held
// What ReadMouseState gives: where the game is to see the cursor, and the
// buttons held. Reading it counts as the game reading where a press went down.
void ReadMouse(int32_t& x, int32_t& y, int32_t& buttons);
bool HasKeyChar();
uint8_t NextKeyChar();                        // removes the oldest; 0 when none waits

// The longest rest of PollLeftButton: 50 ms in the program, a safety net for
// a window system that says nothing of some change (a button let go where the
// window could not hear it). Tests make it long.
void SetLongestRestForTests(int32_t milliseconds);
int32_t LongestRestMs();
