// The game's polls of mouse and keyboard in a web page. The game runs on the
// browser's own thread and waits for the person by polling without pause;
// nothing else on the page would ever run, so where the game waits for the
// person (the left button's poll, the key read) it lets the browser run
// (page_wait.js): the page takes in events and shows the picture meanwhile.
// The left button's poll is the desktop's (input_state.h), with a turn of
// the browser's as its rest.
#include <emscripten/emscripten.h>

#include "graph.h"
#include "input_state.h"
#include "page_wait.h"
#include "window_frame.h"

namespace {

// A change of the input state wakes the game at once; the timer is only a
// safety net, long enough that a page left alone wakes the game once a
// second: each wake costs the browser a task, about a millisecond of CPU in
// Firefox and WebKit.
constexpr int WaitAtMostMs = 1000;

// What the game waits for while it rests, as the page is told (board_cells.js).
enum class Awaited { Press = 0, Release = 1, Key = 2 };

EM_JS(void, TellPageGameAwaits, (int awaited), {
  if (typeof BoardCells !== 'undefined') BoardCells.gameAwaits(awaited);
});

bool LastButtonAnswer = false;

// Everything the page hands in during one turn of the browser's comes
// together, as one batch of a desktop window's events. The picture is shown
// only where the game waits for the person: what they see is what the game
// has drawn before it looks at their input.
void RestInBrowser(Awaited awaited) {
  BeginInputBatch();
  ShowFrame();
  TellPageGameAwaits(int(awaited));
  WaitForPageEvent(WaitAtMostMs);
}

// The left button's poll rests once it has given the same answer a few
// times: it waits for a press while it said up, for the release while down.
void RestInButtonPoll() { RestInBrowser(LastButtonAnswer ? Awaited::Release : Awaited::Press); }

}  // namespace

// A page always has a pointer: a mouse, or a finger on a touch screen.
bool InitMouse() { return true; }

bool LeftButtonDown() {
  LastButtonAnswer = PollLeftButton(RestInButtonPoll);
  return LastButtonAnswer;
}

void ReadMouseState(int32_t& x, int32_t& y, int32_t& buttons) {
  CursorPosition(x, y);
  buttons = HeldButtons();
}

// Returns at once, as on the desktop, and lets the browser run neither here
// nor later in the turn because of it: a key typed once the person has seen
// the picture of a turn is read at the next turn's start, never at this
// one's. The game rests where it waits for the person: the button's poll and
// the key read.
bool KeyWaiting() { return HasKeyChar(); }

uint8_t ReadKeyChar() {
  // What the game drew before it reads a key is shown, even when the key is
  // already there: the last picture of a game stays on the page.
  ShowFrame();
  TellPageGameAwaits(int(Awaited::Key));
  while (!HasKeyChar()) RestInBrowser(Awaited::Key);
  return TakeKeyChar();
}
