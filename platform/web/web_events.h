#pragma once
// The page's mouse and keyboard events, and a finger's lift on the board
// (finger.js, through TakeFingerLift), turned into the shared input state
// (input_state.h) that the game polls. The browser delivers them only
// while the game lets it run, so a press and its release often arrive
// together between two polls.

// Starts listening: presses on the canvas, releases and moves anywhere on the
// page, keys typed anywhere on the page. Called once the canvas is open.
void ListenToInput();

// A press and its release that arrive together are not lost: the release
// waits until the game's poll has seen the press down (GameSawLeftButtonDown)
// and the game then would give the browser its turn, which it does only once
// it has polled the same answer a few times: LetGoOfWaitingRelease then lets
// go of the button and returns true, and the game looks again at once.
void GameSawLeftButtonDown();
bool LetGoOfWaitingRelease();
