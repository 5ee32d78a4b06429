/*
 * Routes Xlib's process-wide fatal I/O errors to the window.
 */
#include "x11_display.h"

#include <X11/Xlib.h>

#include "sdl_window.h"

namespace {

// Returning would let Xlib call exit.
int ConnectionLost(Display*) { EndOnLostDisplay(); }

}  // namespace

void EndOnLostX11Connection() { XSetIOErrorHandler(ConnectionLost); }
