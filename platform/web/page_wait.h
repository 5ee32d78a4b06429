#pragma once
// The game's way of letting the browser run (page_wait.js).
extern "C" {
// Returns after the page's next event that may change the input state, or
// after timeoutMs milliseconds, whichever comes first.
void WaitForPageEvent(int timeoutMs);
// Called once, after the input state's own listeners are in place.
void ListenForGameWakeUps();
}
