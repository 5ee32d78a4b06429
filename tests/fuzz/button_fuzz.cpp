// The left button's protocol between the window and the game, driven at
// random from both sides. The window hands in batches of presses, releases,
// moves and the buttons it says are held, between the game's polls (the game
// busy drawing) or while a poll rests in its look. The game polls in its own
// order: the turn's poll for a press, the move's poll for it, where it went
// down (ReadMouseState), the move's poll for the release, again on an
// occupied cell, and the turn's poll for the release. A plain model of what
// the window said checks what the game sees:
//   - no press is seen twice: each move reads a later press than the last;
//   - the position read is where its press went down, once its release has come;
//   - a whole click handed over while nothing was held back reaches the next
//     move, and a second one in the same batch the move after an occupied cell;
//   - a press that came while the game rested reaches the move too;
//   - a rest with nothing new leaves the answer as it was (no change was
//     due), and a rest in which the button changed ends with the change;
//   - no release is lost: once the window is quiet, the game sees the
//     button as the window last said within a few polls.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "input_state.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "button protocol: %s\n", what);
  abort();
}

// Every position names the press it follows: x = 16 * press + step, step 0
// being the press itself, so a read tells which press it belongs to.
constexpr int32_t Steps = 16;

struct Press {
  int32_t x, y;
  bool released = false;
};

// What the window has said, kept plainly.
struct Window {
  std::vector<Press> presses;
  bool leftDown = false;  // as the window last said
  int32_t step = 1;       // of the next move after the newest press
  int32_t x = 0, y = 0;   // the newest position

  int32_t NewestPress() const { return int32_t(presses.size()) - 1; }
  void MoveTo(int32_t y0) {
    x = Steps * (NewestPress() + 1) + step;
    y = y0;
    if (step < Steps - 1) ++step;
  }
};

// Where the game is in its turn (game_loop.cpp, moves.cpp).
enum class Loop { TurnPress, MovePress, MoveRelease, TurnRelease };

struct Game {
  Loop loop = Loop::TurnPress;
  bool lastAnswer = false;
  bool occupied = false;     // the cell the last move read
  int32_t lastRead = -1;     // the press the last move read
  // Clicks that must reach moves, oldest first: the next move reads the
  // first, and the move after an occupied cell the second.
  std::vector<int32_t> owed;
  bool settled = false;      // the last poll rested, and nothing came since
};

FuzzedDataProvider* Input = nullptr;
Window TheWindow;
Game TheGame;

// One batch from the window: a few of its events, all taken in together.
// Returns whether the left button changed as the window says.
bool HandInBatch(bool whileResting) {
  BeginInputBatch();
  const bool settled = TheGame.settled;
  const bool leftBefore = TheWindow.leftDown;
  bool leftChanged = false;
  std::vector<int32_t> clicks;  // presses of this batch released in it
  int32_t pressWhileResting = -1;
  const int events = Input->ConsumeIntegralInRange<int>(1, 6);
  for (int e = 0; e < events && Input->remaining_bytes() > 0; ++e) {
    const int32_t y = Input->ConsumeIntegralInRange<int32_t>(0, 479);
    switch (Input->ConsumeIntegralInRange<int>(0, 5)) {
      case 0:  // the left button goes down
        if (TheWindow.leftDown) break;  // a window never says so twice
        TheWindow.presses.push_back(Press{Steps * int32_t(TheWindow.presses.size() + 1), y});
        TheWindow.leftDown = true;
        TheWindow.step = 1;
        TheWindow.x = TheWindow.presses.back().x;
        TheWindow.y = y;
        OnButtonPress(ButtonLeft, TheWindow.x, TheWindow.y);
        if (whileResting && !leftChanged) pressWhileResting = TheWindow.NewestPress();
        leftChanged = true;
        break;
      case 1:  // it comes up, here or where the window could not hear it
        TheWindow.MoveTo(y);
        if (Input->ConsumeBool()) {
          OnButtonRelease(ButtonLeft, TheWindow.x, TheWindow.y);
        } else {
          OnCursorMoved(TheWindow.x, TheWindow.y);
          OnButtonsHeld(Input->ConsumeBool() ? ButtonRight : 0);
        }
        if (TheWindow.leftDown) {
          TheWindow.presses.back().released = true;
          if (leftChanged && pressWhileResting != TheWindow.NewestPress()) clicks.push_back(TheWindow.NewestPress());
          leftChanged = true;
        }
        TheWindow.leftDown = false;
        break;
      case 2:
      case 3:  // the pointer moves
        TheWindow.MoveTo(y);
        OnCursorMoved(TheWindow.x, TheWindow.y);
        break;
      case 4: {  // another button, which the left one never minds
        const int32_t other = Input->ConsumeBool() ? ButtonRight : ButtonMiddle;
        TheWindow.MoveTo(y);
        if (Input->ConsumeBool()) {
          OnButtonPress(other, TheWindow.x, TheWindow.y);
        } else {
          OnButtonRelease(other, TheWindow.x, TheWindow.y);
        }
        break;
      }
      case 5:  // the buttons held, as the window system says now
        OnButtonsHeld(TheWindow.leftDown ? ButtonLeft : 0);
        break;
    }
  }
  TheGame.settled = false;
  // With nothing held back before it, a batch's first whole clicks, or a
  // press that came while the game rested, must reach moves when the game
  // waits for a press. Two wait at most.
  const bool waitsForPress = TheGame.loop == Loop::TurnPress || TheGame.loop == Loop::MovePress;
  if (settled && waitsForPress && !leftBefore && TheGame.owed.empty()) {
    if (pressWhileResting >= 0) TheGame.owed.push_back(pressWhileResting);
    for (const int32_t click : clicks) {
      if (TheGame.owed.size() < 2) TheGame.owed.push_back(click);
    }
  }
  return leftChanged;
}

// The poll's look at the window. What came while the game was busy was
// handed in between the polls already; a rest may bring a batch, or nothing.
bool RestedWithChange = false;
bool Rested = false;
void Look(int waitMs) {
  if (waitMs <= 0) return;
  Rested = true;
  TheGame.settled = true;
  RestedWithChange = Input->remaining_bytes() > 0 && Input->ConsumeBool() && HandInBatch(true);
}

bool Poll() {
  Rested = RestedWithChange = false;
  const bool before = TheGame.lastAnswer;
  const bool down = PollLeftButton(Look);
  if (Rested && !RestedWithChange) Check(down == before, "a rest came with a change already due");
  if (RestedWithChange) Check(down != before, "the change that came during the rest did not end it");
  if (!Rested) TheGame.settled = false;
  TheGame.lastAnswer = down;
  return down;
}

// The move reads where the press went down.
void ReadTheMove() {
  int32_t x = 0, y = 0, buttons = 0;
  ReadMouse(x, y, buttons);
  Check((buttons & ButtonLeft) != 0, "the move read the button up");
  const int32_t press = x / Steps - 1;
  Check(press >= 0 && press < int32_t(TheWindow.presses.size()), "the move read no press's position");
  Check(press > TheGame.lastRead, "a press was seen twice");
  const Press& read = TheWindow.presses[size_t(press)];
  if (read.released) Check(x == read.x && y == read.y, "the move read another place than where its press went down");
  if (!TheGame.owed.empty()) {
    Check(press == TheGame.owed.front(), "a promised click did not reach its move");
    TheGame.owed.erase(TheGame.owed.begin());
  }
  TheGame.lastRead = press;
  TheGame.occupied = Input->ConsumeBool();
  // Only a move after an occupied cell reads the second click.
  if (!TheGame.occupied) TheGame.owed.clear();
}

// One poll of the game, in its own order.
void GamePolls() {
  const bool down = Poll();
  switch (TheGame.loop) {
    case Loop::TurnPress:
      if (down) TheGame.loop = Loop::MovePress;
      break;
    case Loop::MovePress:
      if (!down) break;
      ReadTheMove();
      TheGame.loop = Loop::MoveRelease;
      break;
    case Loop::MoveRelease:
      if (!down) TheGame.loop = TheGame.occupied ? Loop::MovePress : Loop::TurnRelease;
      break;
    case Loop::TurnRelease:
      if (!down) TheGame.loop = Loop::TurnPress;
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  Input = &input;
  ResetInputState();
  TheWindow = Window{};
  TheGame = Game{};
  while (input.remaining_bytes() > 0) {
    if (input.ConsumeIntegralInRange<int>(0, 3) == 0) {
      HandInBatch(false);  // while the game is busy between its polls
    } else {
      GamePolls();
    }
  }
  // The window is quiet: within a few polls the game has seen what was held
  // back, and rests (nothing is left to show) seeing the button as the window
  // last said, every owed click read when it is up.
  Rested = false;
  for (int polls = 0; polls < 32 && !Rested; ++polls) GamePolls();
  Check(Rested, "the game's poll never came to rest");
  Check(TheGame.lastAnswer == TheWindow.leftDown, "the game does not see the button as the window last said");
  if (!TheWindow.leftDown) Check(TheGame.owed.empty(), "a promised click never reached a move");
  return 0;
}
