#include "x11_terminal.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

int IgnoreError(Display*, XErrorEvent*) { return 0; }

// While it lives, a request about a window that is not there (a WINDOWID of
// another display, a window closed meanwhile) fails quietly, where Xlib's
// own handler would end the program.
class QuietErrors {
 public:
  explicit QuietErrors(Display* display) : display_(display) {
    XSync(display_, False);
    previous_ = XSetErrorHandler(IgnoreError);
  }
  ~QuietErrors() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  Display* display_;
  XErrorHandler previous_ = nullptr;
};

// A window's place on the screen with its border; false when it is not shown.
bool ShownArea(Display* display, ::Window window, ScreenArea& area) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable) return false;
  int x = 0, y = 0;
  ::Window child = 0;
  if (!XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child)) return false;
  const int border = attributes.border_width;
  area = ScreenArea{x - border, y - border, x + attributes.width + border, y + attributes.height + border};
  return true;
}

bool HasWmState(Display* display, ::Window window) {
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  int count = 0;
  Atom* properties = XListProperties(display, window, &count);
  bool has = false;
  for (int i = 0; i < count; ++i) has |= properties[i] == wmState;
  if (properties != nullptr) XFree(properties);
  return has;
}

// The window's top-level window, the one that the window manager gave
// WM_STATE (the window itself where there is no window manager), and that
// window's frame: the root's child that holds it.
bool TopLevel(Display* display, ::Window window, ::Window& client, ::Window& frame) {
  client = 0;
  for (;;) {
    if (client == 0 && HasWmState(display, window)) client = window;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return false;
    if (children != nullptr) XFree(children);
    if (window == root) return false;  // the focus on the root: no window of a program
    if (parent == root) break;
    window = parent;
  }
  frame = window;
  if (client == 0) client = frame;
  return true;
}

// The window that WINDOWID names, or 0.
::Window NamedWindow() {
  const char* named = getenv("WINDOWID");
  if (named == nullptr || *named == '\0') return 0;
  char* end = nullptr;
  const unsigned long id = strtoul(named, &end, 0);
  return *end == '\0' ? ::Window(id) : 0;
}

::Window FocusedWindow(Display* display) {
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus == PointerRoot ? 0 : focus;
}

bool Measure(Display* display, ::Window window, X11Terminal& terminal) {
  ::Window client = 0, frame = 0;
  ScreenArea inner;
  if (window == 0 || !TopLevel(display, window, client, frame) || !ShownArea(display, frame, terminal.outer) ||
      !ShownArea(display, client, inner)) {
    return false;
  }
  terminal.frameLeft = inner.left - terminal.outer.left;
  terminal.frameTop = inner.top - terminal.outer.top;
  terminal.frameRight = terminal.outer.right - inner.right;
  terminal.frameBottom = terminal.outer.bottom - inner.bottom;
  return true;
}

// A terminal may start the program before the window manager has shown its
// window (and put it where it goes): waited for this long.
constexpr auto TerminalShownWait = std::chrono::milliseconds(500);

}  // namespace

bool FindX11Terminal(X11Terminal& terminal) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  bool found = false;
  {
    const QuietErrors quiet(display);
    const ::Window named = NamedWindow();
    XWindowAttributes attributes;
    if (named != 0 && XGetWindowAttributes(display, named, &attributes) != 0) {
      const auto until = std::chrono::steady_clock::now() + TerminalShownWait;
      while (!(found = Measure(display, named, terminal)) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    if (!found) found = Measure(display, FocusedWindow(display), terminal);
  }
  XCloseDisplay(display);
  return found;
}
