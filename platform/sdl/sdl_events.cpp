#include "sdl_events.h"

#include "input_state.h"
#include "key_translation.h"

// Last: Xlib's macros (None, Bool, Status) must not reach the headers above.
#include <SDL_syswm.h>

namespace {

// Whether the left button went down in the batch of events being taken in.
bool LeftPressedInBatch = false;

void TakeButton(int32_t bit, bool down) {
  if (down) {
    if (bit == ButtonLeft) LeftPressedInBatch = true;
    SetButtonDown(bit);
  } else {
    ReleaseButton(bit, LeftPressedInBatch);
  }
}

// The X window and connection whose pointer events are taken, once
// TakePointerFromWindowSystem has switched to them. Window thread only.
Display* XDisplay = nullptr;
::Window XWindow = 0;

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

// Lets go of the buttons held for the game that the X state says are up.
void DropButtonsNotHeld(unsigned int state, bool showToGame = false) {
  ReleaseButtonsNotHeld(XHeldButtons(state), showToGame);
}

int32_t ButtonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return ButtonLeft;
    case SDL_BUTTON_RIGHT: return ButtonRight;
    case SDL_BUTTON_MIDDLE: return ButtonMiddle;
    default: return 0;  // side buttons mean nothing to the game
  }
}

// The keypad's digits and point act as the movement keys printed on them
// while NumLock is off; with NumLock on they type text instead.
NamedKey KeypadKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_KP_7: return NamedKey::Home;
    case SDL_SCANCODE_KP_8: return NamedKey::Up;
    case SDL_SCANCODE_KP_9: return NamedKey::PageUp;
    case SDL_SCANCODE_KP_4: return NamedKey::Left;
    case SDL_SCANCODE_KP_6: return NamedKey::Right;
    case SDL_SCANCODE_KP_1: return NamedKey::End;
    case SDL_SCANCODE_KP_2: return NamedKey::Down;
    case SDL_SCANCODE_KP_3: return NamedKey::PageDown;
    case SDL_SCANCODE_KP_0: return NamedKey::Insert;
    case SDL_SCANCODE_KP_PERIOD: return NamedKey::Delete;
    default: return NamedKey::Other;
  }
}

NamedKey NamedKeyOf(const SDL_Keysym& keysym) {
  if ((keysym.mod & KMOD_NUM) == 0) {
    const NamedKey keypad = KeypadKey(keysym.scancode);
    if (keypad != NamedKey::Other) return keypad;
  }
  switch (keysym.sym) {
    case SDLK_ESCAPE: return NamedKey::Escape;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return NamedKey::Enter;
    case SDLK_BACKSPACE: return NamedKey::Backspace;
    case SDLK_TAB: return NamedKey::Tab;
    case SDLK_HOME: return NamedKey::Home;
    case SDLK_UP: return NamedKey::Up;
    case SDLK_PAGEUP: return NamedKey::PageUp;
    case SDLK_LEFT: return NamedKey::Left;
    case SDLK_RIGHT: return NamedKey::Right;
    case SDLK_END: return NamedKey::End;
    case SDLK_DOWN: return NamedKey::Down;
    case SDLK_PAGEDOWN: return NamedKey::PageDown;
    case SDLK_INSERT: return NamedKey::Insert;
    case SDLK_DELETE: return NamedKey::Delete;
    case SDLK_F1: return NamedKey::F1;
    case SDLK_F2: return NamedKey::F2;
    case SDLK_F3: return NamedKey::F3;
    case SDLK_F4: return NamedKey::F4;
    case SDLK_F5: return NamedKey::F5;
    case SDLK_F6: return NamedKey::F6;
    case SDLK_F7: return NamedKey::F7;
    case SDLK_F8: return NamedKey::F8;
    case SDLK_F9: return NamedKey::F9;
    case SDLK_F10: return NamedKey::F10;
    case SDLK_F11: return NamedKey::F11;
    case SDLK_F12: return NamedKey::F12;
    default: return NamedKey::Other;
  }
}

void TakeKeyDown(const SDL_Keysym& keysym) {
  const char letter = (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) ? char(keysym.sym) : 0;
  const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
  uint8_t chars[MaxKeyChars];
  const int count = TranslateKeyDown(NamedKeyOf(keysym), letter, ctrl, chars);
  if (count > 0) QueueKeyChars(chars, count);  // a pair goes in whole
}

void SetCursorFromWindow(int32_t windowX, int32_t windowY, const PictureScaling& scaling) {
  int32_t x, y;
  PicturePixelAt(scaling, windowX, windowY, x, y);
  SetCursorPosition(x, y);
}

void TakeText(const char* utf8) {
  uint8_t chars[SDL_TEXTINPUTEVENT_TEXT_SIZE];
  const int count = TranslateText(utf8, chars, int(sizeof chars));
  for (int i = 0; i < count; ++i) QueueKeyChars(&chars[i], 1);
}

// Where X says the pointer is now, relative to the window; false if it could
// not say (the pointer on another screen).
bool QueryPointer(int& x, int& y, unsigned int& state) {
  ::Window root, child;
  int rootX, rootY;
  return XQueryPointer(XDisplay, XWindow, &root, &child, &rootX, &rootY, &x, &y, &state) != 0;
}

// SDL puts a pointer that is outside the window onto the window's edge (when
// the pointer leaves, or moves while a button is held); X says where it is.
bool OnWindowEdge(uint32_t windowId, int x, int y) {
  int width = 0, height = 0;
  SDL_GetWindowSize(SDL_GetWindowFromID(windowId), &width, &height);
  return x <= 0 || y <= 0 || x >= width - 1 || y >= height - 1;
}

void TakeMotion(const SDL_MouseMotionEvent& motion, const PictureScaling& scaling) {
  int x = motion.x, y = motion.y;
  unsigned int state;
  if (XWindow != 0 && OnWindowEdge(motion.windowID, x, y)) QueryPointer(x, y, state);
  SetCursorFromWindow(x, y, scaling);
}

// A press in the window, and the pointer and buttons while it is held, come
// here with coordinates relative to the window, also beyond its edges: X
// itself passes the pointer to the window from a press in it until the last
// button is up. Motion outside the window comes only this way.
void TakeXPointerEvent(const XEvent& event, const PictureScaling& scaling) {
  if (event.xany.window != XWindow) return;
  if (event.type == MotionNotify) {
    SetCursorFromWindow(event.xmotion.x, event.xmotion.y, scaling);
    return;
  }
  if (event.type != ButtonPress && event.type != ButtonRelease) return;
  const int32_t bit = XButtonBit(event.xbutton.button);
  if (bit == 0) return;
  // The state is the buttons held just before this event: one held for the
  // game but not there was released where this window could not hear it.
  DropButtonsNotHeld(event.xbutton.state, event.type == ButtonPress);
  // The press's own position first, so a poll that sees the button sees
  // where it went down.
  SetCursorFromWindow(event.xbutton.x, event.xbutton.y, scaling);
  TakeButton(bit, event.type == ButtonPress);
}

}  // namespace

bool TakePointerFromWindowSystem(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  XDisplay = info.info.x11.display;
  XWindow = info.info.x11.window;
  // SDL follows motion through the input extension, which reports no motion
  // outside the window; ask for the core motion events while a button is held
  // as well, beside whatever SDL asked for.
  XWindowAttributes attributes;
  if (XGetWindowAttributes(XDisplay, XWindow, &attributes)) {
    XSelectInput(XDisplay, XWindow, attributes.your_event_mask | ButtonMotionMask);
  }
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  // SDL's own grab while a button is held is taken and let go on this thread,
  // behind the real input: a press beside the window just after a click in it
  // could still come to the window, on the edge, and its release go
  // elsewhere. X's grab from a press ends with the last release, in order.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  return true;
}

void BeginInputBatch() { LeftPressedInBatch = false; }

void DropButtonsReleasedElsewhere() {
  if (XDisplay == nullptr || HeldButtons() == 0) return;
  int x, y;
  unsigned int state;
  if (QueryPointer(x, y, state)) DropButtonsNotHeld(state);
}

void TakeInputEvent(const SDL_Event& event, const PictureScaling& scaling) {
  switch (event.type) {
    case SDL_SYSWMEVENT:
      if (XWindow != 0 && event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        TakeXPointerEvent(event.syswm.msg->msg.x11.event, scaling);
      }
      break;
    case SDL_MOUSEMOTION:
      TakeMotion(event.motion, scaling);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (XWindow != 0) break;  // the window system's own events say it
      // The press's own position first, so a poll that sees the button sees
      // where it went down.
      SetCursorFromWindow(event.button.x, event.button.y, scaling);
      const int32_t bit = ButtonBit(event.button.button);
      if (bit != 0) TakeButton(bit, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_KEYDOWN:
      TakeKeyDown(event.key.keysym);
      break;
    case SDL_TEXTINPUT:
      TakeText(event.text.text);
      break;
    default:
      break;
  }
}
