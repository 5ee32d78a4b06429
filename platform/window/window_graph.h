#pragma once
// The game's side of a real window (window_graph.cpp), as a window system's
// code sees it.

// Writes the "not in graphics mode" line on standard error and ends the
// program at once with status 1: what a window that could not be opened
// comes to.
[[noreturn]] void EndNotInGraphicsMode();
