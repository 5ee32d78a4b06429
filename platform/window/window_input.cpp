// The game's polls of mouse and keyboard: reads of the state that the window's
// thread keeps up to date. LeftButtonDown rests while its answer cannot change
// (input_state.h); KeyWaiting returns at once, and ReadKeyChar sleeps until a
// character comes.
#include "graph.h"
#include "input_state.h"

// A window on a desktop always has a pointer: the window system's own pointer
// exists even with no mouse plugged in, and its events reach the window.
bool InitMouse() { return true; }

bool LeftButtonDown() { return PollLeftButton(); }

void ReadMouseState(int32_t& x, int32_t& y, int32_t& buttons) {
  CursorPosition(x, y);
  buttons = HeldButtons();
}

bool KeyWaiting() { return HasKeyChar(); }

uint8_t ReadKeyChar() { return TakeKeyChar(); }
