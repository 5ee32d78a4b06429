// Where SDL has no X: its own mouse events are all there is, and SDL sees
// its window system go.
#include "x11_display.h"
#include "x11_pointer.h"

void EndOnLostX11Connection() {}

bool ReadPointerFromX11(SDL_Window*) { return false; }
bool ButtonsComeFromX11() { return false; }
X11PointerEvent ReadX11PointerEvent(const SDL_SysWMmsg&) { return X11PointerEvent{}; }
void CorrectEdgePosition(uint32_t, int&, int&) {}
bool X11PointerNow(int&, int&, int32_t&) { return false; }
void HoldPointerAfterFocus() {}
void LetGoOfPointerWhenUp(int32_t) {}
