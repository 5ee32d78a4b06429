#include "x11_pointer.h"

#include "input_state.h"

// Last: Xlib's macros (None, Bool, Status) must not reach the headers above.
#include <SDL_syswm.h>

namespace {

// The X window and connection whose pointer is read, once ReadPointerFromX11
// has switched to them, and whether its button events are read too.
Display* XDisplay = nullptr;
::Window XWindow = 0;
bool XButtons = false;
// Whether this program holds the pointer itself (HoldPointerAfterFocus).
bool PointerHeld = false;

// X numbers the buttons 1 left, 2 middle, 3 right; 4 to 7 are wheel steps.
int32_t XButtonBit(unsigned int xButton) {
  switch (xButton) {
    case Button1: return ButtonLeft;
    case Button2: return ButtonMiddle;
    case Button3: return ButtonRight;
    default: return 0;
  }
}

// The buttons that an X pointer state says are held.
int32_t XHeldButtons(unsigned int state) {
  return ((state & Button1Mask) != 0 ? ButtonLeft : 0) | ((state & Button2Mask) != 0 ? ButtonMiddle : 0) |
         ((state & Button3Mask) != 0 ? ButtonRight : 0);
}

// Where X says the pointer is now, relative to the window; false if it could
// not say (the pointer on another screen).
bool QueryPointer(int& x, int& y, unsigned int& state) {
  ::Window root, child;
  int rootX, rootY;
  return XQueryPointer(XDisplay, XWindow, &root, &child, &rootX, &rootY, &x, &y, &state) != 0;
}

bool OnWindowEdge(uint32_t windowId, int x, int y) {
  int width = 0, height = 0;
  SDL_GetWindowSize(SDL_GetWindowFromID(windowId), &width, &height);
  return x <= 0 || y <= 0 || x >= width - 1 || y >= height - 1;
}

// A press in the window, and the pointer and buttons while it is held, come
// with coordinates relative to the window, also beyond its edges. Motion
// outside the window comes only this way.
X11PointerEvent PointerEventOf(const XEvent& event) {
  X11PointerEvent pointer;
  if (!XButtons || event.xany.window != XWindow) return pointer;
  if (event.type == MotionNotify) {
    pointer.kind = X11PointerEvent::Kind::Motion;
    pointer.x = event.xmotion.x;
    pointer.y = event.xmotion.y;
    return pointer;
  }
  if (event.type != ButtonPress && event.type != ButtonRelease) return pointer;
  pointer.button = XButtonBit(event.xbutton.button);
  if (pointer.button == 0) return pointer;
  pointer.kind = event.type == ButtonPress ? X11PointerEvent::Kind::Press : X11PointerEvent::Kind::Release;
  pointer.x = event.xbutton.x;
  pointer.y = event.xbutton.y;
  pointer.heldBefore = XHeldButtons(event.xbutton.state);
  return pointer;
}

}  // namespace

bool ReadPointerFromX11(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  XDisplay = info.info.x11.display;
  XWindow = info.info.x11.window;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(XDisplay, XWindow, &attributes)) return true;
  // Core button events reach this program only where SDL asked for them;
  // SDL 3 asks the input extension instead, which then takes them all.
  XButtons = (attributes.your_event_mask & ButtonPressMask) != 0;
  if (!XButtons) return true;
  // SDL follows motion through the input extension, which reports no motion
  // outside the window; ask for the core motion events while a button is held
  // as well, beside whatever SDL asked for.
  XSelectInput(XDisplay, XWindow, attributes.your_event_mask | ButtonMotionMask);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  // SDL's own grab while a button is held is taken and let go as SDL takes in
  // its events, behind the real input: a press beside the window just after a click in it
  // could still come to the window, on the edge, and its release go
  // elsewhere. X's grab from a press ends with the last release, in order.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  return true;
}

bool ButtonsComeFromX11() { return XButtons; }

void HoldPointerAfterFocus() {
  int x, y;
  unsigned int state;
  if (!XButtons || !QueryPointer(x, y, state) || XHeldButtons(state) == 0) return;
  constexpr unsigned int Events = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | ButtonMotionMask;
  PointerHeld = XGrabPointer(XDisplay, XWindow, False, Events, GrabModeAsync, GrabModeAsync, None, None,
                             CurrentTime) == GrabSuccess;
}

void LetGoOfPointerWhenUp(int32_t heldNow) {
  if (!PointerHeld || heldNow != 0) return;
  XUngrabPointer(XDisplay, CurrentTime);
  PointerHeld = false;
}

X11PointerEvent ReadX11PointerEvent(const SDL_SysWMmsg& message) {
  if (XWindow == 0 || message.subsystem != SDL_SYSWM_X11) return X11PointerEvent{};
  return PointerEventOf(message.msg.x11.event);
}

void CorrectEdgePosition(uint32_t windowId, int& x, int& y) {
  if (XDisplay == nullptr || !OnWindowEdge(windowId, x, y)) return;
  int queriedX, queriedY;
  unsigned int state;
  if (!QueryPointer(queriedX, queriedY, state)) return;
  x = queriedX;
  y = queriedY;
}

bool X11PointerNow(int& x, int& y, int32_t& held) {
  if (XDisplay == nullptr) return false;
  unsigned int state;
  if (!QueryPointer(x, y, state)) return false;
  held = XHeldButtons(state);
  return true;
}
