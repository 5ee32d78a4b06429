#pragma once
// Mouse and keyboard state shared between the window's event thread (writer)
// and the game thread (reader). Safe to call from both threads at once.
#include <cstdint>

constexpr int32_t ButtonLeft = 1;
constexpr int32_t ButtonRight = 2;
constexpr int32_t ButtonMiddle = 4;
constexpr int KeyQueueCapacity = 31;

// --- written by the event thread ---
void SetButtonDown(int32_t button);          // one of ButtonLeft/Right/Middle
void SetButtonUp(int32_t button);
void SetCursorPosition(int32_t x, int32_t y);
// Lets go of the button like SetButtonUp. With pressSeenLate (the window
// system handed over the press together with this release, so how long it was
// held cannot be told) the left button first stays down until the game has
// polled it (20 ms at most): input held back by a busy machine must not lose
// a press that the person held.
void ReleaseButton(int32_t button, bool pressSeenLate);
// Lets go of every button held for the game that is not in heldNow: its
// release happened where the window could not hear it. With showToGame and
// the left button among them, waits (20 ms at most) until the game has polled
// the left button up, so that a press coming right after is seen as a new one.
void ReleaseButtonsNotHeld(int32_t heldNow, bool showToGame);
// Queues one character, or a pair (0 then a code). When the queue would hold
// more than KeyQueueCapacity characters, the oldest character is dropped first,
// or the oldest pair when the oldest character is 0. A pair is queued whole,
// and the code of a pair whose 0 has already been taken is never dropped.
// Anything else (a lone 0, a pair whose code is 0 or 27, count not 1 or 2) is
// ignored.
void QueueKeyChars(const uint8_t* chars, int count);
void ResetInputState();                      // back to the start state; for tests

// --- read by the game thread ---
int32_t HeldButtons();                       // sum of the buttons held
// The game's poll found the left button up (see ReleaseButtonsNotHeld), or
// down (see ReleaseButton).
void NoteGameSawLeftButtonUp();
void NoteGameSawLeftButtonDown();
void CursorPosition(int32_t& x, int32_t& y); // both from the same update
bool HasKeyChar();                           // never blocks
uint8_t TakeKeyChar();                       // removes the oldest; waits until one is queued
