#pragma once
// What the shared polls (window_input.cpp) ask of the window backend that
// takes in the events.

// Called by the game's poll whenever it finds the left button up. A backend
// that learns of a release only when the next press comes shows that release
// to the game first, however briefly, so the game can never take the new
// press for the old one's release.
void NoteGameSawLeftButtonUp();
