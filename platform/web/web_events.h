#pragma once
// The page's mouse and keyboard events, and the clicks that the page makes
// (a finger's lift, a cell taken from the grid: OnClickAt), turned into
// the shared input state (input_state.h) that the game polls, as a desktop window hands in its
// events. The browser delivers them only while the game lets it run
// (web_input.cpp), so all that comes in one such turn is one batch: a press
// and its release that arrive together reach the game as a press.

// Starts listening: presses on the canvas, releases and moves anywhere on the
// page, keys typed anywhere on the page that none of its controls takes.
// Called once the canvas is open.
void ListenToInput();
