/*
 * Plays a prepared list of input actions to the game and keeps its picture in memory, in place of
 * a real window. The Script calls append actions; these reach the shared input state when the game
 * is seen to wait, or during a drawing call if marked so. Waiting is a repeated LeftButtonDown
 * from one call site, or ReadKeyChar with no character queued. If the game waits and no action is
 * left, ScriptExhausted is thrown. All state is global, so ResetScript must come before each new
 * script.
 */
#include "scripted_platform.h"

#include <cstring>

#include "drawing_state.h"
#include "graph.h"
#include "input_state.h"
#include "screen.h"

namespace {

enum class ActionKind { Press, Release, Type, TypePair };

struct Action {
  ActionKind kind;
  int32_t x, y;
  uint8_t c;
  // Lets AcquireScreen play the action once it is next in line. If the game waits first, it is
  // played there like any other.
  bool whileDrawing;
};

constexpr int MaxActions = 4096;
Action Actions[MaxActions];
int ActionCount = 0;
int NextAction = 0;

const void* LastPollSite = nullptr;
uint32_t TickCount = 0;
int InitGraphCalls = 0;
int DrawingCalls = 0;

uint8_t Pixels[ScreenWidth * ScreenHeight];
const Canvas Screen{Pixels, ScreenWidth, ScreenHeight, 0, 0};

void Add(const Action& action) {
  if (ActionCount < MaxActions) Actions[ActionCount++] = action;
}

void Play(const Action& action) {
  switch (action.kind) {
    case ActionKind::Press:  // each action comes by itself, as a window's batch
      BeginInputBatch();
      TakeButtonPress(ButtonLeft, action.x, action.y);
      break;
    case ActionKind::Release: {
      int32_t x, y;
      // The release happens where the cursor is now; the zeros that ScriptRelease stores are not
      // used.
      CursorPosition(x, y);
      BeginInputBatch();
      TakeButtonRelease(ButtonLeft, x, y);
      break;
    }
    case ActionKind::Type:
      QueueKeyChars(&action.c, 1);
      break;
    case ActionKind::TypePair: {
      const uint8_t pair[2] = {0, action.c};
      QueueKeyChars(pair, 2);
      break;
    }
  }
}

void PlayNextOrGiveUp() {
  if (NextAction >= ActionCount) throw ScriptExhausted{};
  Play(Actions[NextAction++]);
}

}  // namespace

void ResetScript(uint32_t tickCount) {
  ActionCount = NextAction = 0;
  // Forgotten so that the new script's first poll is not taken for a repeat of the last one.
  LastPollSite = nullptr;
  TickCount = tickCount;
  InitGraphCalls = DrawingCalls = 0;
  ResetInputState();
  memset(Pixels, ColourBlack, sizeof Pixels);
}

void ScriptPress(int32_t x, int32_t y) { Add({ActionKind::Press, x, y, 0, false}); }
void ScriptRelease() { Add({ActionKind::Release, 0, 0, 0, false}); }
void ScriptClick(int32_t x, int32_t y) {
  ScriptPress(x, y);
  ScriptRelease();
}
void ScriptClickCell(int16_t column, int16_t row) {
  // Cells are 32 x 24 pixels, counted from 1, and the click lands in the middle: column 3, row 2
  // gives (80, 36).
  ScriptClick((column - 1) * 32 + 16, (row - 1) * 24 + 12);
}
void ScriptType(uint8_t c) { Add({ActionKind::Type, 0, 0, c, false}); }
void ScriptTypePair(uint8_t code) { Add({ActionKind::TypePair, 0, 0, code, false}); }
void ScriptPressWhileDrawing(int32_t x, int32_t y) { Add({ActionKind::Press, x, y, 0, true}); }
// Goes straight into the key queue, not the script, so the character is there before the game
// waits for anything.
void TypeBeforeStart(uint8_t c) { QueueKeyChars(&c, 1); }
void TypePairBeforeStart(uint8_t code) {
  const uint8_t pair[2] = {0, code};
  QueueKeyChars(pair, 2);
}

bool ScriptFinished() { return NextAction >= ActionCount; }
int ScriptedInitGraphCalls() { return InitGraphCalls; }
int ScriptedDrawingCalls() { return DrawingCalls; }
const Canvas& ScriptedScreen() { return Screen; }

// --- the window service, as the game sees it ---

void InitGraph(int16_t, int16_t, const char*) {
  InitGraphCalls++;
  ResetDrawingState();
  memset(Pixels, ColourBlack, sizeof Pixels);
}

const Canvas& AcquireScreen() {
  DrawingCalls++;
  if (NextAction < ActionCount && Actions[NextAction].whileDrawing) Play(Actions[NextAction++]);
  return Screen;
}

void ReleaseScreen() {}

bool InitMouse() { return true; }

bool LeftButtonDown() {
  const void* site = __builtin_return_address(0);
  // The first poll from a site only notes it; each further one in a row plays one action, so a
  // waiting loop sees the state between a press and its release.
  if (site == LastPollSite) PlayNextOrGiveUp();  // the game is waiting here
  LastPollSite = site;
  return (HeldButtons() & ButtonLeft) != 0;
}

void ReadMouseState(int32_t& x, int32_t& y, int32_t& buttons) {
  CursorPosition(x, y);
  buttons = HeldButtons();
}

bool KeyWaiting() { return HasKeyChar(); }

uint8_t ReadKeyChar() {
  while (!HasKeyChar()) PlayNextOrGiveUp();
  return TakeKeyChar();
}

uint32_t GetTickCount() { return TickCount; }
