/*
 * Translates SDL's mouse and keyboard events into calls on the shared input state. Key presses
 * supply named keys and control letters, while text events supply typed characters. Buttons come
 * either from SDL or from X's own messages, never from both at once; either way positions end up
 * in picture pixels through PicturePixelAt. Since a release may happen where the window cannot
 * hear it, the buttons held for the game are also compared with what X reports, at each X button
 * event and in CheckButtonsReleasedElsewhere.
 */
#include "sdl_events.h"

#include "input_state.h"
#include "key_translation.h"
#include "window_scale.h"
#include "x11_pointer.h"

namespace {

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

// The keypad is looked up by scancode first, and only with NumLock off: keypad 7 is then Home.
// With NumLock on it matches no case below and gives Other, leaving the digit to the text event.
// Keypad Enter is not in KeypadKey, so it is Enter either way.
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

void HandleKeyDown(const SDL_Keysym& keysym) {
  // SDL's codes for the letter keys are the lower-case ASCII letters, whether or not Shift is
  // held; 0 stands for any other key.
  const char letter = (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) ? char(keysym.sym) : 0;
  const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
  uint8_t chars[MaxKeyChars];
  const int count = TranslateKeyDown(NamedKeyOf(keysym), letter, ctrl, chars);
  if (count > 0) OnKeyChars(chars, count);  // a pair goes in whole
}

void HandleText(const char* utf8) {
  uint8_t chars[SDL_TEXTINPUTEVENT_TEXT_SIZE];
  const int count = TranslateText(utf8, chars, int(sizeof chars));
  // Typed characters stand alone, so each goes in by itself, unlike the pair from a key press.
  for (int i = 0; i < count; ++i) OnKeyChars(&chars[i], 1);
}

// A cursor position in window pixels, to the game in picture pixels.
void SetCursorFromWindow(int32_t windowX, int32_t windowY, const PictureScaling& scaling) {
  int32_t x, y;
  PicturePixelAt(scaling, windowX, windowY, x, y);
  OnCursorMoved(x, y);
}

void HandleButton(int32_t bit, bool down, int32_t windowX, int32_t windowY, const PictureScaling& scaling) {
  int32_t x, y;
  PicturePixelAt(scaling, windowX, windowY, x, y);
  if (down) {
    OnButtonPress(bit, x, y);
  } else {
    OnButtonRelease(bit, x, y);
  }
}

void HandleMotion(const SDL_MouseMotionEvent& motion, const PictureScaling& scaling) {
  int x = motion.x, y = motion.y;
  // The edge correction takes the position as SDL gave it, so it must come before the conversion
  // to surface pixels. Positions from X skip both steps.
  CorrectEdgePosition(motion.windowID, x, y);
  PointsToSurfacePixels(x, y);
  SetCursorFromWindow(x, y, scaling);
}

void HandleX11PointerEvent(const X11PointerEvent& pointer, const PictureScaling& scaling) {
  switch (pointer.kind) {
    case X11PointerEvent::Kind::Motion:
      SetCursorFromWindow(pointer.x, pointer.y, scaling);
      break;
    case X11PointerEvent::Kind::Press:
    case X11PointerEvent::Kind::Release:
      // A button held for the game but not held just before this event was
      // released where this window could not hear it: that comes first.
      OnButtonsHeld(pointer.heldBefore);
      HandleButton(pointer.button, pointer.kind == X11PointerEvent::Kind::Press, pointer.x, pointer.y, scaling);
      // heldBefore still includes the button now going up, so it is masked out: with left and
      // right held (3), releasing the left (1) leaves 2.
      if (pointer.kind == X11PointerEvent::Kind::Release) LetGoOfPointerWhenUp(pointer.heldBefore & ~pointer.button);
      break;
    case X11PointerEvent::Kind::None:
      break;
  }
}

}  // namespace

void HandleInputEvent(const SDL_Event& event, const PictureScaling& scaling) {
  switch (event.type) {
    case SDL_SYSWMEVENT:
      HandleX11PointerEvent(ReadX11PointerEvent(*event.syswm.msg), scaling);
      break;
    case SDL_MOUSEMOTION:
      HandleMotion(event.motion, scaling);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Taking SDL's events as well would give the game each press and release twice.
      if (ButtonsComeFromX11()) break;  // X's own events say it
      const int32_t bit = ButtonBit(event.button.button);
      // The event's own position is used, not the latest cursor position, so a click counts where
      // it was made even if the mouse has moved on since.
      int x = event.button.x, y = event.button.y;
      CorrectEdgePosition(event.button.windowID, x, y);
      PointsToSurfacePixels(x, y);
      // Buttons without a bit are dropped here, before they can reach the input state.
      if (bit != 0) HandleButton(bit, event.type == SDL_MOUSEBUTTONDOWN, x, y, scaling);
      break;
    }
    case SDL_KEYDOWN:
      HandleKeyDown(event.key.keysym);
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text.text);
      break;
    default:
      break;
  }
}

void CheckButtonsReleasedElsewhere(const PictureScaling& scaling) {
  int x, y;
  int32_t held;
  // The order matters: X is asked, at the cost of a round trip, only while a button is held for
  // the game. If X gives no answer, nothing changes, and x, y and held are not read.
  if (HeldButtons() == 0 || !X11PointerNow(x, y, held)) return;
  // While SDL 3 holds the pointer for a press, it drops the first motion
  // back into the window: X says where the pointer went.
  if (!ButtonsComeFromX11()) SetCursorFromWindow(x, y, scaling);
  // X's whole set of held buttons is passed on: if the game has left and right (3) and X reports
  // 2, the left is let go.
  OnButtonsHeld(held);
  LetGoOfPointerWhenUp(held);
}
