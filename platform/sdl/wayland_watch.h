#pragma once
// A connection of the program's own to the Wayland compositor, held while
// the window opens. SDL 2.26 (Debian 12) crashes in SDL_Init, or waits for
// ever in SDL_CreateWindow, when the compositor goes meanwhile; this
// connection tells that it went. It says nothing to the compositor: it only
// notices when the compositor closes it.

// Connects to the compositor that WAYLAND_DISPLAY names, if any; false when
// there is none to watch.
bool WatchWaylandCompositor();
// True once the compositor watched has closed the connection, waiting up to
// waitMs for that. Safe in a signal handler.
bool WaylandCompositorGone(int waitMs = 0);
// Lets the compositor go: the window is open, and SDL hears from then on.
void StopWatchingWaylandCompositor();
