// Where SDL has no X: its own mouse events are all there is.
#include "x11_pointer.h"

bool TakePointerFromX11(SDL_Window*) { return false; }
bool PointerComesFromX11() { return false; }
void TakeX11Event(const SDL_SysWMmsg&, const PictureScaling&) {}
void CorrectEdgeMotion(uint32_t, int&, int&) {}
void DropButtonsReleasedElsewhere() {}
