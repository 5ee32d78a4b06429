#pragma once
// The pointer of an SDL window on X read from X's own events, where SDL was
// built with X (x11_pointer.cpp); elsewhere nothing of it (x11_pointer_none.cpp)
// and SDL's own mouse events serve. It only reads X and reports what happened;
// sdl_events.cpp hands that to the input state. Window thread only.
#include <SDL.h>

#include <cstdint>

// From now on takes the buttons from X's own events for this window rather
// than from SDL's, asks X where the pointer is when SDL puts it on the
// window's edge, and turns off SDL's own pointer grab. That grab is taken and
// let go behind the real input: a press just beside the window after a click
// in it came to the window on its edge, and its release went elsewhere,
// leaving the button held and the next press ignored. False when the window
// is not an X window.
bool TakePointerFromX11(SDL_Window* window);
bool PointerComesFromX11();

// What one of the window's X events says of the pointer, in window pixels
// (also beyond the window's edges: X passes the pointer to the window from a
// press in it until the last button is up).
struct X11PointerEvent {
  enum class Kind { None, Motion, Press, Release };
  Kind kind = Kind::None;
  int32_t button = 0;      // ButtonLeft, ButtonRight or ButtonMiddle, of a press or release
  int x = 0, y = 0;
  int32_t heldBefore = 0;  // the buttons held just before a press or release
};
X11PointerEvent ReadX11PointerEvent(const SDL_SysWMmsg& message);
// SDL puts a pointer that is outside the window onto the window's edge (when
// the pointer leaves, or moves while a button is held); X says where it is.
void CorrectEdgeMotion(uint32_t windowId, int& x, int& y);
// The buttons X says are held now; false when it cannot say.
bool X11HeldButtons(int32_t& held);
