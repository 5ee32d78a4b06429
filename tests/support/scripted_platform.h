#pragma once
// A stand-in for the window and its input, for tests of the game without a
// display: the picture goes into memory and the person is a script.
//
// The scripted person is patient: each action happens when the game is seen
// waiting, that is when its poll of the left button rests (it has given the
// same answer a few times running), and comes as a window's look brings it,
// into the same input state (input_state.h). ReadKeyChar with nothing queued
// plays actions until a character arrives. When the game waits and the script
// has nothing left, ScriptExhausted is thrown.
#include <cstdint>

#include "canvas.h"

struct ScriptExhausted {};

// Back to a fresh start: no actions, no keys, button up, cursor (0, 0), black
// screen. GetTickCount will return tickCount.
void ResetScript(uint32_t tickCount);

void ScriptPress(int32_t x, int32_t y);  // moves the cursor to (x, y), presses left
void ScriptRelease();
void ScriptClick(int32_t x, int32_t y);  // press and release
void ScriptClickCell(int16_t column, int16_t row);  // a click in the middle of a cell
void ScriptType(uint8_t c);              // a key with a character
void ScriptTypePair(uint8_t code);       // a key without one: 0, then code
// A press that happens during the next drawing call instead of at a wait.
void ScriptPressWhileDrawing(int32_t x, int32_t y);
// A character already waiting before the game starts.
void TypeBeforeStart(uint8_t c);
void TypePairBeforeStart(uint8_t code);

bool ScriptFinished();                   // every action has been played
int ScriptedInitGraphCalls();
int ScriptedDrawingCalls();              // drawing operations since the reset
const Canvas& ScriptedScreen();
