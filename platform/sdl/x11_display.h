#pragma once
// The X server's connection going away: the X server ended, or the network
// between. Xlib would print two lines of its own and call exit(1), running
// the program's static destructors; the program instead ends at once, as the
// window system says (EndOnLostDisplay, sdl_window.h).

// From now on, a broken X connection ends the program through
// EndOnLostDisplay. Call before SDL's video starts, so that it covers the
// connection SDL opens.
void EndOnLostX11Connection();
