#pragma once
// The pointer of an SDL window on X read from X itself, where SDL was built
// with X (x11_pointer.cpp); elsewhere nothing of it (x11_pointer_none.cpp)
// and SDL's own mouse events serve. It only reads X and reports what happened;
// sdl_events.cpp hands that to the input state.
#include <SDL.h>

#include <cstdint>

// Reads the window's pointer from X from now on, where the window is an X
// window: where SDL puts the pointer on the window's edge, X says where it is
// (CorrectEdgePosition), and X says which buttons are held (X11HeldButtons).
//
// The buttons too come from X's own events where SDL takes X's core button
// events, as SDL 2 does: then SDL's own pointer grab is turned off. That grab
// is taken and let go behind the real input: a press just beside the window
// after a click in it came to the window on its edge, and its release went
// elsewhere, leaving the button held and the next press ignored. SDL 3's
// SDL 2 layer takes the buttons through the input extension instead, and X
// then sends this program no core button events at all: there SDL's own
// button events and its own grab serve, and X only corrects the positions.
// False when the window is not an X window.
bool ReadPointerFromX11(SDL_Window* window);
bool ButtonsComeFromX11();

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
// SDL lets go of every pointer grab when its window gains the focus, the
// one that X gives a press held in the window too (a window manager gives
// the focus on a press): the pointer is taken again while buttons are held,
// so that their release still comes to this window wherever it happens.
// Let go again with the last button (LetGoOfPointerWhenUp).
void HoldPointerAfterFocus();
void LetGoOfPointerWhenUp(int32_t heldNow);
// SDL puts a pointer that is outside the window onto the window's edge (when
// the pointer leaves, or moves or is let go while a button is held); X says
// where it is. Unchanged where X cannot say.
void CorrectEdgePosition(uint32_t windowId, int& x, int& y);
// Where X says the pointer is now, in window pixels, and the buttons it says
// are held; false when it cannot say.
bool X11PointerNow(int& x, int& y, int32_t& held);
