// The game's polls of mouse and keyboard in a web page. The game runs on the
// browser's own thread and waits for the person by polling without pause;
// nothing else on the page would ever run, so a poll that keeps finding
// nothing new lets the browser run first (page_wait.js): the page takes in
// events and shows the picture meanwhile. The left button's poll is the
// desktop's (input_state.h), with this turn of the browser's as its rest.
#include "graph.h"
#include "input_state.h"
#include "page_wait.h"
#include "window_frame.h"

namespace {

// A poll of the keys that gives the same answer this many times running
// hands the browser its turn before it looks again.
constexpr int SameAnswersBeforeYield = 3;

// A change of the input state wakes the game at once; the timer is only a
// safety net, long enough that a page left alone wakes the game once a
// second: each wake costs the browser a task, about a millisecond of CPU in
// Firefox and WebKit.
constexpr int WaitAtMostMs = 1000;

bool LastKeyAnswer = false;
int SameKeyAnswers = 0;

// Everything the page hands in during one turn of the browser's comes
// together, as one batch of a desktop window's events.
void YieldToBrowser() {
  BeginInputBatch();
  ShowFrame();
  WaitForPageEvent(WaitAtMostMs);
}

// The poll's look: nothing can come without the browser's turn, so only a
// poll that rests gives it one.
void LookAtPage(int waitMs) {
  if (waitMs > 0) YieldToBrowser();
}

}  // namespace

// A page always has a pointer: a mouse, or a finger on a touch screen.
bool InitMouse() { return true; }

bool LeftButtonDown() { return PollLeftButton(LookAtPage); }

void ReadMouseState(int32_t& x, int32_t& y, int32_t& buttons) {
  ReadCursor(x, y);
  buttons = HeldButtons();
}

bool KeyWaiting() {
  bool now = HasKeyChar();
  if (now == LastKeyAnswer && SameKeyAnswers < SameAnswersBeforeYield) ++SameKeyAnswers;
  if (now == LastKeyAnswer && SameKeyAnswers == SameAnswersBeforeYield) {
    YieldToBrowser();
    now = HasKeyChar();
  }
  if (now != LastKeyAnswer) SameKeyAnswers = 0;
  LastKeyAnswer = now;
  return now;
}

uint8_t ReadKeyChar() {
  while (!HasKeyChar()) YieldToBrowser();
  return NextKeyChar();
}
