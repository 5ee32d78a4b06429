#pragma once
// What every real window backend provides to the shared drawing side
// (window_graph.cpp): one window, on a thread of its own that takes in its
// events and shows the frame (frame_handoff.h) whenever it is woken, and a
// way to end the program at once.

// Opens the window, black, and returns once it is shown; false when no window
// can be had (no desktop, a screen smaller than 640 x 480). Called once.
bool OpenWindow();
// Tells the window's thread that the frame has changed. Game thread.
void WakeWindow();
// Ends the program at once with this status, from any thread, without
// running the static destructors that another thread may still be using.
[[noreturn]] void EndProgramAtOnce(int status);
