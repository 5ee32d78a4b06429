// The game's polls of mouse and keyboard in a web page. The game runs on the
// browser's own thread and waits for the person by polling without pause;
// nothing else on the page would ever run, so a poll that keeps finding
// nothing new lets the browser run first (page_wait.js): the page takes in
// events and shows the picture meanwhile.
#include "graph.h"
#include "input_state.h"
#include "page_wait.h"
#include "web_events.h"
#include "web_window.h"

namespace {

// A poll that gives the same answer this many times running hands the
// browser its turn before it looks again. Not at the first repeat: the game
// polls a new press twice in a row (the turn, then the move), and a press
// that came with its release must still be down for both.
constexpr int SameAnswersBeforeYield = 3;

struct Poll {
  bool answer = false;
  int sameAnswers = 0;
};

// A change of the input state wakes the game at once; the timer is only a
// safety net, long enough that a page left alone wakes the game once a
// second: each wake costs the browser a task, about a millisecond of CPU in
// Firefox and WebKit.
constexpr int WaitAtMostMs = 1000;

Poll LeftPoll;
Poll KeyPoll;

void YieldToBrowser() {
  if (LetGoOfWaitingRelease()) return;  // something new to see already
  ShowPictureIfChanged();
  WaitForPageEvent(WaitAtMostMs);
}

// The answer of a poll, after the browser's turn when it is due.
template <typename Look>
bool Answer(Poll& poll, Look look) {
  bool now = look();
  if (now == poll.answer) {
    if (poll.sameAnswers < SameAnswersBeforeYield) ++poll.sameAnswers;
    if (poll.sameAnswers == SameAnswersBeforeYield) {
      YieldToBrowser();
      now = look();
    }
  }
  if (now != poll.answer) poll.sameAnswers = 0;
  poll.answer = now;
  return now;
}

bool LeftHeld() { return (HeldButtons() & ButtonLeft) != 0; }

}  // namespace

// A page always has a pointer: a mouse, or a finger on a touch screen.
bool InitMouse() { return true; }

bool LeftButtonDown() {
  if (Answer(LeftPoll, LeftHeld)) {
    NoteGameSawLeftButtonDown();
    GameSawLeftButtonDown();
    return true;
  }
  NoteGameSawLeftButtonUp();
  return false;
}

void ReadMouseState(int32_t& x, int32_t& y, int32_t& buttons) {
  CursorPosition(x, y);
  buttons = HeldButtons();
}

bool KeyWaiting() { return Answer(KeyPoll, HasKeyChar); }

uint8_t ReadKeyChar() {
  while (!HasKeyChar()) YieldToBrowser();
  return TakeKeyChar();
}
