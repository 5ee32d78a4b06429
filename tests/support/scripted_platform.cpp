/*
 * Plays a queue of actions into the game's input state and answers its window calls from memory. A
 * test calls ResetScript, queues actions and then runs the game; Add appends at ActionCount, and
 * NextAction marks the next one to play. The script moves on in three places: a button poll that
 * rests, a ReadKeyChar with no character queued, and an AcquireScreen that finds a press marked
 * for drawing at the head of the queue.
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
  bool whileDrawing;
};

struct Point {
  int32_t x = 0, y = 0;
};
// A release has no position of its own, so it takes the one that the last played press left here.
Point PressedAt;

constexpr int MaxActions = 4096;
Action Actions[MaxActions];
int ActionCount = 0;
int NextAction = 0;

uint32_t TickCount = 0;
int InitGraphCalls = 0;
int DrawingCalls = 0;

uint8_t Pixels[ScreenWidth * ScreenHeight];
const Canvas Screen{Pixels, ScreenWidth, ScreenHeight, 0, 0};

void Add(const Action& action) {
  if (ActionCount < MaxActions) Actions[ActionCount++] = action;
}

// Each action comes by itself, as one look's batch of a window's events.
void Play(const Action& action) {
  BeginInputBatch();
  switch (action.kind) {
    case ActionKind::Press:
      PressedAt = Point{action.x, action.y};
      OnButtonPress(ButtonLeft, action.x, action.y);
      break;
    case ActionKind::Release:  // where the press went down: the person's hand stays
      OnButtonRelease(ButtonLeft, PressedAt.x, PressedAt.y);
      break;
    case ActionKind::Type:
      OnKeyChars(&action.c, 1);
      break;
    case ActionKind::TypePair: {
      const uint8_t pair[2] = {0, action.c};
      OnKeyChars(pair, 2);
      break;
    }
  }
}

void PlayNextOrGiveUp() {
  // Throwing ends a game that would otherwise wait forever, as in ReadKeyChar's loop, which
  // returns only once a character has come.
  if (NextAction >= ActionCount) throw ScriptExhausted{};
  Play(Actions[NextAction++]);
}

// The game's poll looks at the window: the person acts when the game is seen
// waiting, that is when its poll rests.
void LookAtPerson(int waitMs) {
  // A poll that does not wait leaves the script where it is.
  if (waitMs > 0) PlayNextOrGiveUp();
}

}  // namespace

void ResetScript(uint32_t tickCount) {
  ActionCount = NextAction = 0;
  PressedAt = Point{};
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
  // Cells are 32 by 24 pixels and counted from 1: column 10, row 10 gives (9 * 32 + 16, 9 * 24 +
  // 12) = (304, 228).
  ScriptClick((column - 1) * 32 + 16, (row - 1) * 24 + 12);
}
void ScriptType(uint8_t c) { Add({ActionKind::Type, 0, 0, c, false}); }
void ScriptTypePair(uint8_t code) { Add({ActionKind::TypePair, 0, 0, code, false}); }
void ScriptPressWhileDrawing(int32_t x, int32_t y) { Add({ActionKind::Press, x, y, 0, true}); }
void TypeBeforeStart(uint8_t c) { OnKeyChars(&c, 1); }
void TypePairBeforeStart(uint8_t code) {
  const uint8_t pair[2] = {0, code};
  OnKeyChars(pair, 2);
}

bool ScriptFinished() { return NextAction >= ActionCount; }
int ScriptedInitGraphCalls() { return InitGraphCalls; }
int ScriptedDrawingCalls() { return DrawingCalls; }
const Canvas& ScriptedScreen() { return Screen; }

// --- the window service, as the game sees it ---

void InitGraph(int16_t, int16_t, const char*) {
  // Clears the picture but leaves the script and the input state alone, so characters typed before
  // the start are still waiting.
  InitGraphCalls++;
  ResetDrawingState();
  memset(Pixels, ColourBlack, sizeof Pixels);
}

const Canvas& AcquireScreen() {
  DrawingCalls++;
  // Only the head of the queue is looked at, so a marked press stays behind the actions queued
  // before it. If a wait comes before the next drawing call, it is played there like the others.
  if (NextAction < ActionCount && Actions[NextAction].whileDrawing) Play(Actions[NextAction++]);
  return Screen;
}

void ReleaseScreen() {}

bool InitMouse() { return true; }

bool LeftButtonDown() { return PollLeftButton(LookAtPerson); }

void ReadMouseState(int32_t& x, int32_t& y, int32_t& buttons) {
  ReadMouse(x, y, buttons);
}

bool KeyWaiting() { return HasKeyChar(); }

uint8_t ReadKeyChar() {
  while (!HasKeyChar()) PlayNextOrGiveUp();
  return NextKeyChar();
}

#ifdef _WIN32
// Linked ahead of the system's, whose name it takes, as graph.h declares it.
extern "C" unsigned long __stdcall GetTickCount(void) { return TickCount; }
#else
uint32_t GetTickCount() { return TickCount; }
#endif
