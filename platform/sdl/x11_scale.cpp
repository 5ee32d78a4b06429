#include "x11_scale.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>

double X11XftDpi() {
  // A connection of its own, for the moment it takes: SDL's own has no
  // window yet to be reached through. Xlib reads the resources as it
  // connects.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  double dpi = 0;
  const char* resources = XResourceManagerString(display);
  if (resources != nullptr) {
    XrmInitialize();
    const XrmDatabase database = XrmGetStringDatabase(resources);
    char* type = nullptr;
    XrmValue value{};
    if (database != nullptr && XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) &&
        value.addr != nullptr) {
      dpi = strtod(value.addr, nullptr);
    }
    if (database != nullptr) XrmDestroyDatabase(database);
  }
  XCloseDisplay(display);
  return dpi;
}
