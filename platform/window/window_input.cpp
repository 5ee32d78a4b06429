// The game's polls of mouse and keyboard on a desktop, each with a look at
// the window first: every event that waits taken in as one batch
// (input_state.h), then the frame shown if it changed. A look that waits
// shows the frame before it waits. So what a look takes in was made before
// the person saw what the look shows. LeftButtonDown rests in its look while
// its answer cannot change; KeyWaiting never waits; ReadKeyChar waits for a
// character.
#include "graph.h"
#include "input_state.h"
#include "window_backend.h"
#include "window_frame.h"

namespace {

void Look(int waitMs) {
  if (waitMs > 0) ShowFrame();
  BeginInputBatch();
  TakeWindowInput(waitMs);
  ShowFrame();
}

}  // namespace

// A window on a desktop always has a pointer: the window system's own pointer
// exists even with no mouse plugged in, and its events reach the window.
bool InitMouse() { return true; }

bool LeftButtonDown() { return PollLeftButton(Look); }

void ReadMouseState(int32_t& x, int32_t& y, int32_t& buttons) {
  Look(0);
  ReadMouse(x, y, buttons);
}

bool KeyWaiting() {
  Look(0);
  return HasKeyChar();
}

uint8_t ReadKeyChar() {
  Look(0);
  while (!HasKeyChar()) Look(LongestRestMs());
  return NextKeyChar();
}
