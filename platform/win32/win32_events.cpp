#include "win32_events.h"

#include "input_state.h"
#include "key_translation.h"

namespace {

// The buttons that a mouse message's key state says are held.
int32_t HeldIn(WPARAM keyState) {
  return ((keyState & MK_LBUTTON) != 0 ? ButtonLeft : 0) | ((keyState & MK_RBUTTON) != 0 ? ButtonRight : 0) |
         ((keyState & MK_MBUTTON) != 0 ? ButtonMiddle : 0);
}

// A position of a mouse message, in picture pixels. Signed: while the mouse
// is captured, positions left of or above the window come as negative numbers.
void PicturePixelOf(LPARAM position, const PictureScaling& scaling, int32_t& x, int32_t& y) {
  PicturePixelAt(scaling, GET_X_LPARAM(position), GET_Y_LPARAM(position), x, y);
}

void SetCursorFromWindow(LPARAM position, const PictureScaling& scaling) {
  int32_t x, y;
  PicturePixelOf(position, scaling, x, y);
  OnCursorMoved(x, y);
}

// A press in the window holds the mouse for it until the last button is up,
// so the release reaches the window wherever it happens.
void HandlePress(HWND window, int32_t button, WPARAM keyState, LPARAM position, const PictureScaling& scaling) {
  // A button held for the game that the system says is up was released where
  // the window could not hear it; the game sees that release before this press.
  OnButtonsHeld(HeldIn(keyState));
  int32_t x, y;
  PicturePixelOf(position, scaling, x, y);
  OnButtonPress(button, x, y);
  SetCapture(window);
}

void HandleRelease(int32_t button, WPARAM keyState, LPARAM position, const PictureScaling& scaling) {
  int32_t x, y;
  PicturePixelOf(position, scaling, x, y);
  OnButtonRelease(button, x, y);
  OnButtonsHeld(HeldIn(keyState));
  if (HeldIn(keyState) == 0) ReleaseCapture();
}

NamedKey NamedKeyOf(WPARAM virtualKey) {
  // With NumLock off the keypad sends the keys printed on it (VK_HOME, ...),
  // so it needs no case of its own; with NumLock on its digits come as text.
  switch (virtualKey) {
    case VK_ESCAPE: return NamedKey::Escape;
    case VK_RETURN: return NamedKey::Enter;
    case VK_BACK: return NamedKey::Backspace;
    case VK_TAB: return NamedKey::Tab;
    case VK_HOME: return NamedKey::Home;
    case VK_UP: return NamedKey::Up;
    case VK_PRIOR: return NamedKey::PageUp;
    case VK_LEFT: return NamedKey::Left;
    case VK_RIGHT: return NamedKey::Right;
    case VK_END: return NamedKey::End;
    case VK_DOWN: return NamedKey::Down;
    case VK_NEXT: return NamedKey::PageDown;
    case VK_INSERT: return NamedKey::Insert;
    case VK_DELETE: return NamedKey::Delete;
    case VK_F1: return NamedKey::F1;
    case VK_F2: return NamedKey::F2;
    case VK_F3: return NamedKey::F3;
    case VK_F4: return NamedKey::F4;
    case VK_F5: return NamedKey::F5;
    case VK_F6: return NamedKey::F6;
    case VK_F7: return NamedKey::F7;
    case VK_F8: return NamedKey::F8;
    case VK_F9: return NamedKey::F9;
    case VK_F10: return NamedKey::F10;
    case VK_F11: return NamedKey::F11;
    case VK_F12: return NamedKey::F12;
    default: return NamedKey::Other;
  }
}

bool Held(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// Keys that give characters on key-down: the named keys, and Ctrl with a
// letter. Ctrl with Alt is AltGr on many keyboards, which types text instead.
void HandleKeyDown(WPARAM virtualKey) {
  const char letter = (virtualKey >= 'A' && virtualKey <= 'Z') ? char(virtualKey - 'A' + 'a') : 0;
  const bool ctrl = Held(VK_CONTROL) && !Held(VK_MENU);
  uint8_t chars[MaxKeyChars];
  const int count = TranslateKeyDown(NamedKeyOf(virtualKey), letter, ctrl, chars);
  if (count > 0) OnKeyChars(chars, count);  // a pair goes in whole
}

// Typed text, one UTF-16 unit a message. Control characters came from the
// key-down already (Esc, Enter, Backspace, Tab, Ctrl+letter) and Ctrl+
// Backspace's 127 means nothing; beyond Latin-1 there is no character to give.
void HandleTypedCharacter(WPARAM unit) {
  if (unit < 32 || unit == 127 || unit > 255) return;
  const uint8_t c = uint8_t(unit);
  OnKeyChars(&c, 1);
}

}  // namespace

bool HandleInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const PictureScaling& scaling) {
  switch (message) {
    case WM_LBUTTONDOWN: HandlePress(window, ButtonLeft, wParam, lParam, scaling); return true;
    case WM_RBUTTONDOWN: HandlePress(window, ButtonRight, wParam, lParam, scaling); return true;
    case WM_MBUTTONDOWN: HandlePress(window, ButtonMiddle, wParam, lParam, scaling); return true;
    case WM_LBUTTONUP: HandleRelease(ButtonLeft, wParam, lParam, scaling); return true;
    case WM_RBUTTONUP: HandleRelease(ButtonRight, wParam, lParam, scaling); return true;
    case WM_MBUTTONUP: HandleRelease(ButtonMiddle, wParam, lParam, scaling); return true;
    case WM_MOUSEMOVE:
      SetCursorFromWindow(lParam, scaling);
      return true;
    case WM_CAPTURECHANGED:
      // Another window took the mouse while a button was held (a dialog,
      // Alt+Tab): that button's release will not come here.
      if (reinterpret_cast<HWND>(lParam) != window) OnButtonsHeld(0);
      return true;
    case WM_KEYDOWN:
      HandleKeyDown(wParam);
      return true;
    case WM_SYSKEYDOWN:
      // Alt held, or F10. The keys still give their characters; the system
      // keeps Alt+F4 and the like, but F10 alone would open the window menu.
      HandleKeyDown(wParam);
      return wParam == VK_F10;
    case WM_CHAR:
      HandleTypedCharacter(wParam);
      return true;
    default:
      return false;
  }
}
