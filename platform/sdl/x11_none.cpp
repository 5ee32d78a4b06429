// Where SDL has no X: its own mouse events are all there is, SDL sees its
// window system go, no X resource gives a scale, and the window system
// places the window.
#include "x11_display.h"
#include "x11_pointer.h"
#include "x11_scale.h"
#include "x11_terminal.h"

void EndOnLostX11Connection() {}

double X11XftDpi() { return 0; }

bool ReadPointerFromX11(SDL_Window*) { return false; }
bool ButtonsComeFromX11() { return false; }
X11PointerEvent ReadX11PointerEvent(const SDL_SysWMmsg&) { return X11PointerEvent{}; }
void CorrectEdgePosition(uint32_t, int&, int&) {}
bool X11PointerNow(int&, int&, int32_t&) { return false; }
void HoldPointerAfterFocus() {}
void LetGoOfPointerWhenUp(int32_t) {}

bool FindX11Terminal(X11Terminal&) { return false; }
