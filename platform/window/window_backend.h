#pragma once
// What the game's side of a window (window_graph.cpp) calls: the window,
// which shows the frame (frame_handoff.h) whenever it is woken, and a way to
// end the program at once. On a desktop OpenWindow starts the window's thread
// (window_thread.h) and each window system provides the other two; a web page
// provides all three.

// Opens the window, black, and returns once it is shown; false when no window
// can be had. Called once.
bool OpenWindow();
// Tells the window that the frame has changed. Game thread.
void WakeWindow();
// Ends the program at once with this status, from any thread, without
// running the static destructors that another thread may still be using.
[[noreturn]] void EndProgramAtOnce(int status);
