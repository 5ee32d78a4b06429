#pragma once
// The game's way of letting the browser run (page_wait.js).
extern "C" {
// Returns after the page's input listeners have changed the input state
// (WakeGameFromPage), or after timeoutMs milliseconds, whichever comes first.
void WaitForPageEvent(int timeoutMs);
// Ends the game's wait, if it is waiting. Called by the input listeners once
// they have changed the input state.
void WakeGameFromPage();
}
