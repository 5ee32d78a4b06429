#pragma once
// The window's thread on a desktop, the same for every window system: it
// opens the window, reports to InitGraph whether it could, and then waits for
// events, takes in every one that waits as one batch of input
// (input_state.h), and shows the frame (window_frame.h). The game's thread
// wakes it when the frame has changed (WakeWindow, window_backend.h); at the
// program's end the thread is stopped first, before the static objects that it
// writes (the input state) are destroyed. The game's side calls OpenWindow
// (window_backend.h), which starts it.

// --- called by the window system's code on the window's thread ---

// The wake-up that WakeWindow sent has come: the frame has changed, or, at
// the program's end, the thread stops here for good.
void TakeWakeUp();

// --- provided by each window system, all on the window's thread ---

// Opens the window, black, and shows it (ShowFrame); false when no window can
// be had (no desktop, a screen smaller than 640 x 480).
bool OpenNativeWindow();
// Called now and then on the game's thread while the window opens: ends the
// program at once if the window system has gone meanwhile, where its own
// code would wait for it for ever.
void CheckWindowSystemWhileOpening();
// Waits until events wait, or the window system's own time to look again
// has come.
void WaitForEvents();
// Takes in every event that waits: input into the input state, the window's
// own events into window_frame.h.
void TakeWaitingEvents();
