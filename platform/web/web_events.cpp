#include "web_events.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "canvas.h"
#include "input_state.h"
#include "key_translation.h"
#include "page_wait.h"

namespace {

constexpr const char* CanvasTarget = "#canvas";
constexpr int32_t AllButtons = ButtonLeft | ButtonRight | ButtonMiddle;

}  // namespace

// The picture pixel that the board shows under a point of the page
// (board_view.js), or where it would be, beside the board.
EM_JS(void, PicturePointAt, (double clientX, double clientY, int32_t* x, int32_t* y), {
  const point = BoardView.pointAt(clientX, clientY);
  HEAP32[x >> 2] = point[0];
  HEAP32[y >> 2] = point[1];
});

namespace {

// The picture pixel under a point of the page.
struct PicturePoint {
  int32_t x = 0, y = 0;
  PicturePoint(long clientX, long clientY) { PicturePointAt(double(clientX), double(clientY), &x, &y); }
};

// A button going down or up where the page says, woken game and all. A
// release of a button pressed beside the canvas changes nothing.
void HandInButton(int32_t bit, bool down, const PicturePoint& at) {
  if (bit == 0) {
    OnCursorMoved(at.x, at.y);
    return;
  }
  if (down) {
    OnButtonPress(bit, at.x, at.y);
  } else {
    OnButtonRelease(bit, at.x, at.y);
  }
  WakeGameFromPage();
}

// Lets go of the mouse's buttons that the page says are no longer held.
void ReleaseButtonsNotIn(unsigned short held) {
  if ((HeldButtons() & ~int32_t(held) & AllButtons) == 0) return;
  OnButtonsHeld(int32_t(held) & AllButtons);
  WakeGameFromPage();
}

int32_t ButtonBit(unsigned short button) {
  switch (button) {
    case 0: return ButtonLeft;
    case 1: return ButtonMiddle;
    case 2: return ButtonRight;
    default: return 0;  // back and forward mean nothing to the game
  }
}

// Only a press on the canvas counts; its release and the moves while it is
// held count anywhere, as the page gets them until the last button is up.
EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* event, void*) {
  HandInButton(ButtonBit(event->button), true, PicturePoint(event->clientX, event->clientY));
  return EM_TRUE;  // no text selection or dragging of the picture
}

EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* event, void*) {
  HandInButton(ButtonBit(event->button), false, PicturePoint(event->clientX, event->clientY));
  return EM_FALSE;
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* event, void*) {
  const PicturePoint at(event->clientX, event->clientY);
  OnCursorMoved(at.x, at.y);
  // A release that the page never heard (the pointer let go outside the
  // browser while it had lost the focus): the move tells which buttons are
  // no longer held.
  ReleaseButtonsNotIn(event->buttons);
  return EM_FALSE;
}

// The pointer left an element, or the page: with no button held there, a
// release outside that the page did not hear ends the press now, not at the
// next move over the page.
EM_BOOL OnMouseOut(int, const EmscriptenMouseEvent* event, void*) {
  ReleaseButtonsNotIn(event->buttons);
  return EM_FALSE;
}

// The page lost the focus: the release of a held button may go elsewhere
// and never reach it, so the press ends here.
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
  ReleaseButtonsNotIn(0);
  return EM_FALSE;
}

struct NamedKeyName {
  const char* name;
  NamedKey key;
};

// The browser's names of the keys that give characters without text. The
// keypad's keys have these names too while NumLock is off.
constexpr NamedKeyName NamedKeys[] = {
    {"Escape", NamedKey::Escape}, {"Enter", NamedKey::Enter},       {"Backspace", NamedKey::Backspace},
    {"Tab", NamedKey::Tab},       {"Home", NamedKey::Home},         {"ArrowUp", NamedKey::Up},
    {"PageUp", NamedKey::PageUp}, {"ArrowLeft", NamedKey::Left},    {"ArrowRight", NamedKey::Right},
    {"End", NamedKey::End},       {"ArrowDown", NamedKey::Down},    {"PageDown", NamedKey::PageDown},
    {"Insert", NamedKey::Insert}, {"Delete", NamedKey::Delete},     {"F1", NamedKey::F1},
    {"F2", NamedKey::F2},         {"F3", NamedKey::F3},             {"F4", NamedKey::F4},
    {"F5", NamedKey::F5},         {"F6", NamedKey::F6},             {"F7", NamedKey::F7},
    {"F8", NamedKey::F8},         {"F9", NamedKey::F9},             {"F10", NamedKey::F10},
    {"F11", NamedKey::F11},       {"F12", NamedKey::F12},
};

NamedKey NamedKeyOf(const char* name) {
  for (const NamedKeyName& named : NamedKeys) {
    if (strcmp(named.name, name) == 0) return named.key;
  }
  return NamedKey::Other;
}

bool IsOneCodePoint(const char* utf8) {
  if (utf8[0] == '\0') return false;
  int count = 0;
  for (const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8); *s != 0; ++s) {
    if ((*s & 0xC0) != 0x80) ++count;
  }
  return count == 1;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
  uint8_t chars[MaxKeyChars];
  int count = 0;
  const NamedKey named = NamedKeyOf(event->key);
  if (named != NamedKey::Other) {
    count = TranslateKeyDown(named, 0, event->ctrlKey, chars);
  } else if (IsOneCodePoint(event->key)) {  // names of other keys ("Shift") are longer
    const char c = event->key[0];
    const char letter = (c >= 'a' && c <= 'z') ? c : (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : 0;
    if (event->ctrlKey && !event->altKey) {
      count = TranslateKeyDown(NamedKey::Other, letter, true, chars);
    } else if (!event->metaKey) {
      count = TranslateText(event->key, chars, MaxKeyChars);
    }
  }
  if (count == 0) return EM_FALSE;
  if (count == 2 && chars[0] == 0) {
    OnKeyChars(chars, 2);  // a pair goes in whole
  } else {
    for (int i = 0; i < count; ++i) OnKeyChars(&chars[i], 1);
  }
  WakeGameFromPage();
  // The browser's own use of a key the game took is left out, except for
  // shortcuts held with Ctrl or Alt and the function keys (reload, full
  // screen, developer tools), which stay the browser's too.
  const bool browsersToo = event->ctrlKey || event->altKey || event->metaKey || named >= NamedKey::F1;
  return browsersToo ? EM_FALSE : EM_TRUE;
}

}  // namespace

void ListenToInput() {
  emscripten_set_mousedown_callback(CanvasTarget, nullptr, EM_TRUE, OnMouseDown);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouseUp);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouseMove);
  emscripten_set_mouseout_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouseOut);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnBlur);
  // Keys go where the focus is: the page's controls take theirs (Tab, a
  // button's Enter and Space, the grid's keys) on their way up, and only the
  // rest reach the window.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKeyDown);
}

// A click at this picture pixel, press and release together, in one batch,
// as a press: a finger lifted on the board (finger.js), which takes the cell
// where it lifts, or a cell taken from the board's grid (board_cells.js).
extern "C" EMSCRIPTEN_KEEPALIVE void OnClickAt(int x, int y) {
  if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return;
  OnButtonPress(ButtonLeft, x, y);
  OnButtonRelease(ButtonLeft, x, y);
  WakeGameFromPage();
}

// The page's own buttons for a player without a keyboard: one character.
extern "C" EMSCRIPTEN_KEEPALIVE void TypeKeyChar(int character) {
  const uint8_t c = uint8_t(character);
  OnKeyChars(&c, 1);
  WakeGameFromPage();
}
