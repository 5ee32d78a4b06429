/*
 * Finds a program's window on an X display by its caption, reads its pixels and properties, and
 * sends it input through the XTEST extension. FindWindow must succeed before the methods that act
 * on the window are used, as they all work on the one it stored. Coordinates given to the pointer,
 * capture and cover methods count from the area set with NarrowTo, or from the window's corner
 * when none was set. Input methods only flush their requests to the server; Sync waits until the
 * server has processed them, which doesn't mean that the program has reacted.
 */
#include "window_driver.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Requests on a window that has just gone away fail; the test sees an empty
// result instead of Xlib ending the test program.
int LastXError = 0;
int RecordXError(Display*, XErrorEvent* event) {
  LastXError = event->error_code;
  return 0;
}

// Brings one channel to the range 0 to 255, whatever its width in the pixel. With mask 0xf800 the
// shift is 11 and the maximum 31, so a channel of 31 gives 255 and one of 16 gives 131. The check
// for 0 keeps the loop below from searching for a bit that isn't there.
int ChannelValue(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long maximum = mask >> shift;
  return int(((pixel & mask) >> shift) * 255 / maximum);
}

Rgb ColourOf(const XImage* image, unsigned long pixel) {
  return Rgb{uint8_t(ChannelValue(pixel, image->red_mask)), uint8_t(ChannelValue(pixel, image->green_mask)),
             uint8_t(ChannelValue(pixel, image->blue_mask))};
}

// Takes over the XImage and destroys it. A null image, as XGetImage returns on failure, gives an
// empty picture.
RgbImage ImageOf(XImage* image, int width, int height) {
  RgbImage result;
  if (image == nullptr) return result;
  result.width = width;
  result.height = height;
  result.pixels.reserve(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) result.pixels.push_back(ColourOf(image, XGetPixel(image, x, y)));
  }
  XDestroyImage(image);
  return result;
}

}  // namespace

// Holds the Xlib state and the helpers that need it. The window is None until FindWindow succeeds,
// and the cover is None while nothing covers the window.
struct WindowDriver::Connection {
  Display* display = nullptr;
  Window window = None;
  Window cover = None;
  int settleMs = 0;  // after each pointer move
  // The area that stands for the window (NarrowTo); none when width is 0.
  int areaLeft = 0, areaTop = 0, areaWidth = 0, areaHeight = 0;

  // Gives 0 when the window is gone, which Capture turns into an empty picture.
  int WholeWidth() {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 ? attributes.width : 0;
  }
  int WholeHeight() {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 ? attributes.height : 0;
  }

  // A point of the area in the root window's coordinates.
  void ToRoot(int x, int y, int& rootX, int& rootY) {
    Window child = None;
    // The server is asked on each call, so the result stays right after the window has moved.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), areaLeft + x, areaTop + y, &rootX,
                          &rootY, &child);
  }

  // Prefers the UTF-8 _NET_WM_NAME and falls back to the older WM_NAME, which XFetchName reads.
  // Gives an empty string when the window has neither.
  std::string NameOf(Window candidate) {
    std::string name;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so 1024 allows for 4096 bytes of name.
    if (XGetWindowProperty(display, candidate, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && type == utf8) {
      name.assign(reinterpret_cast<char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    if (!name.empty()) return name;
    char* plain = nullptr;
    if (XFetchName(display, candidate, &plain) != 0 && plain != nullptr) {
      name = plain;
      XFree(plain);
    }
    return name;
  }

  // IsViewable asks for more than being mapped: all ancestors must be mapped too, so a window in a
  // hidden frame doesn't count.
  bool Shown(Window candidate) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, candidate, &attributes) != 0 &&
           attributes.map_state == IsViewable;
  }

  // The root's children, and theirs: a window manager, if any, puts each
  // program's window inside a frame of its own.
  std::vector<Window> TopLevelWindows() {
    std::vector<Window> found;
    const auto children = [this](Window parent) {
      std::vector<Window> result;
      Window root = None, parentOut = None, *list = nullptr;
      unsigned int count = 0;
      if (XQueryTree(display, parent, &root, &parentOut, &list, &count) != 0) {
        result.assign(list, list + count);
      }
      if (list != nullptr) XFree(list);
      return result;
    };
    // Goes two levels deep and no further. A window that vanishes during the walk makes its query
    // fail and simply adds no children.
    for (Window top : children(DefaultRootWindow(display))) {
      found.push_back(top);
      for (Window inner : children(top)) found.push_back(inner);
    }
    return found;
  }

  // Gives 0, which is no valid key code, both for an unknown name and for a keysym that no key of
  // the current layout produces.
  KeyCode KeyCodeFor(const std::string& keysymName) {
    const KeySym keysym = XStringToKeysym(keysymName.c_str());
    return keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
  }

  void Key(KeyCode code, bool down) {
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    // Xlib buffers requests; without the flush the key event could stay in this process while the
    // test waits for its effect.
    XFlush(display);
  }
};

WindowDriver::WindowDriver(const std::string& display) : x_(new Connection) {
  // The handler applies to the whole process, not only to this connection. Xlib's default one
  // would end the test program on the first error.
  XSetErrorHandler(RecordXError);
  x_->display = XOpenDisplay(display.c_str());
  if (x_->display == nullptr) throw std::runtime_error("cannot open display " + display);
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(x_->display, &eventBase, &errorBase, &major, &minor)) {
    XCloseDisplay(x_->display);
    throw std::runtime_error("no XTEST on display " + display);
  }
}

WindowDriver::~WindowDriver() {
  // Destroying the cover needs the connection, so this comes before closing it.
  Uncover();
  XCloseDisplay(x_->display);
}

// Looks at least once, even with a timeout of 0. The stored window changes only on success, so a
// failed search leaves the earlier one in use. Of several windows with the same caption it takes
// the first in the server's order.
bool WindowDriver::FindWindow(const std::string& caption, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    for (Window candidate : x_->TopLevelWindows()) {
      if (x_->Shown(candidate) && x_->NameOf(candidate) == caption) {
        x_->window = candidate;
        return true;
      }
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::vector<std::string> WindowDriver::ShownCaptions() {
  std::vector<std::string> captions;
  for (Window candidate : x_->TopLevelWindows()) {
    if (!x_->Shown(candidate)) continue;
    const std::string name = x_->NameOf(candidate);
    if (!name.empty()) captions.push_back(name);
  }
  return captions;
}

std::string WindowDriver::Caption() { return x_->NameOf(x_->window); }

// Returns an empty list when the property is missing or its items are not 32 bits wide.
std::vector<uint32_t> WindowDriver::Property32(const std::string& name) {
  std::vector<uint32_t> items;
  const Atom property = XInternAtom(x_->display, name.c_str(), False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x_->display, x_->window, property, 0, 1 << 20, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const long* values = reinterpret_cast<const long*>(data);
    // Where long has 64 bits, the cast keeps the low 32, which are the item itself.
    for (unsigned long i = 0; i < count; i++) items.push_back(uint32_t(values[i]));
  }
  if (data != nullptr) XFree(data);
  return items;
}

// The width alone decides whether Width and Height use the area, but left and top shift
// coordinates even when it is 0. Going back to the whole window therefore takes zeros for the
// offsets too.
void WindowDriver::NarrowTo(int left, int top, int width, int height) {
  x_->areaLeft = left;
  x_->areaTop = top;
  x_->areaWidth = width;
  x_->areaHeight = height;
}

int WindowDriver::Width() { return x_->areaWidth > 0 ? x_->areaWidth : x_->WholeWidth(); }

// Tests the width and not the height, so that both sizes come from the same source.
int WindowDriver::Height() { return x_->areaWidth > 0 ? x_->areaHeight : x_->WholeHeight(); }

RgbImage WindowDriver::Capture() {
  const int width = Width(), height = Height();
  if (width <= 0 || height <= 0) return RgbImage{};
  // The server refuses an area that reaches beyond the window or a window that isn't viewable; the
  // picture is then empty. Parts hidden by another window are not reliably the window's own
  // pixels.
  return ImageOf(XGetImage(x_->display, x_->window, x_->areaLeft, x_->areaTop, unsigned(width),
                           unsigned(height), AllPlanes, ZPixmap),
                 width, height);
}

ScreenRect WindowDriver::OnScreen() {
  ScreenRect area;
  x_->ToRoot(0, 0, area.left, area.top);
  area.width = Width();
  area.height = Height();
  return area;
}

ScreenRect WindowDriver::FrameOnScreen() {
  // The root's child that holds the window.
  Window frame = x_->window;
  // Climbs from parent to parent until the next one up is the root. Without a window manager the
  // first step already ends the loop, with the window as its own frame.
  for (;;) {
    Window root = None, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x_->display, frame, &root, &parent, &children, &count) == 0) return ScreenRect{};
    if (children != nullptr) XFree(children);
    if (parent == root || parent == None) break;
    frame = parent;
  }
  XWindowAttributes attributes;
  if (XGetWindowAttributes(x_->display, frame, &attributes) == 0) return ScreenRect{};
  const int border = attributes.border_width;
  // X gives a position outside the border but a size inside it. A frame 400 wide with a border of
  // 2 thus takes up 404.
  return ScreenRect{attributes.x, attributes.y, attributes.width + 2 * border, attributes.height + 2 * border};
}

RgbImage WindowDriver::CaptureScreen(const ScreenRect& area) {
  if (area.width <= 0 || area.height <= 0) return RgbImage{};
  // Reading from the root window takes in whatever is on the screen there, other windows and
  // covers included.
  return ImageOf(XGetImage(x_->display, DefaultRootWindow(x_->display), area.left, area.top,
                           unsigned(area.width), unsigned(area.height), AllPlanes, ZPixmap),
                 area.width, area.height);
}

// The program itself sets this property, so the result is -1 for one that doesn't.
int WindowDriver::ProcessId() {
  const Atom pidAtom = XInternAtom(x_->display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int pid = -1;
  if (XGetWindowProperty(x_->display, x_->window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && format == 32 && count == 1) {
    // Xlib hands even a single 32-bit item over as a long, hence the wider pointer type.
    pid = int(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return pid;
}

bool WindowDriver::WaitForWindowManager(int timeoutMs) {
  const Atom check = XInternAtom(x_->display, "_NET_SUPPORTING_WM_CHECK", False);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A window manager that follows the EWMH convention puts this property on the root window, so
    // its presence there shows that one has started.
    const bool runs = XGetWindowProperty(x_->display, DefaultRootWindow(x_->display), check, 0, 1, False,
                                         XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                      data != nullptr && count == 1;
    if (data != nullptr) XFree(data);
    if (runs) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Black stands for a failed read as well, so a caller can't tell it from a black pixel.
Rgb WindowDriver::PixelAt(int x, int y) {
  XImage* image = XGetImage(x_->display, x_->window, x_->areaLeft + x, x_->areaTop + y, 1, 1, AllPlanes,
                            ZPixmap);
  if (image == nullptr) return Rgb{0, 0, 0};
  const Rgb colour = ColourOf(image, XGetPixel(image, 0, 0));
  XDestroyImage(image);
  return colour;
}

void WindowDriver::Resize(int width, int height) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(x_->display, x_->window, &attributes) == 0) return;
  int rootX = 0, rootY = 0;
  Window child = None;
  XTranslateCoordinates(x_->display, x_->window, DefaultRootWindow(x_->display), 0, 0, &rootX, &rootY,
                        &child);
  // Keeps the window's centre where it was, then pushes the window back onto the screen. On a
  // screen 1000 wide, a window at 750 that grows from 200 to 400 would go to 650 and is held at
  // 600. One larger than the screen starts at 0.
  const auto place = [](int start, int size, int newSize, int screenSize) {
    const int centred = start + size / 2 - newSize / 2;
    return std::max(0, std::min(centred, screenSize - newSize));
  };
  const int screen = DefaultScreen(x_->display);
  const int x = place(rootX, attributes.width, width, DisplayWidth(x_->display, screen));
  const int y = place(rootY, attributes.height, height, DisplayHeight(x_->display, screen));
  // A top-level window's place is given in the root's coordinates, also when a
  // window manager has put it in a frame.
  XMoveResizeWindow(x_->display, x_->window, x, y, unsigned(width), unsigned(height));
  XSync(x_->display, False);
}

void WindowDriver::Focus() {
  XRaiseWindow(x_->display, x_->window);
  // The server refuses the focus for a window that isn't viewable, so the window has to be shown
  // by now.
  XSetInputFocus(x_->display, x_->window, RevertToParent, CurrentTime);
  XSync(x_->display, False);
}

void WindowDriver::Blur() {
  // With the focus set to None the server discards keyboard input until a focus is set again.
  XSetInputFocus(x_->display, None, RevertToNone, CurrentTime);
  XSync(x_->display, False);
}

// The sleep comes after the sync, so the settling time counts from when the server has processed
// the move and not from when it was queued.
void WindowDriver::MovePointer(int x, int y) {
  int rootX = 0, rootY = 0;
  x_->ToRoot(x, y, rootX, rootY);
  XTestFakeMotionEvent(x_->display, DefaultScreen(x_->display), rootX, rootY, CurrentTime);
  XFlush(x_->display);
  if (x_->settleMs > 0) {
    XSync(x_->display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(x_->settleMs));
  }
}

// Applies to every later move; 0 turns the pause off again.
void WindowDriver::SettlePointerFor(int ms) { x_->settleMs = ms; }

void WindowDriver::PressButton(int button) {
  XTestFakeButtonEvent(x_->display, unsigned(button), True, CurrentTime);
  XFlush(x_->display);
}

void WindowDriver::ReleaseButton(int button) {
  XTestFakeButtonEvent(x_->display, unsigned(button), False, CurrentTime);
  XFlush(x_->display);
}

// The key stays down until ReleaseKey is called with the same name. False means that nothing was
// sent.
bool WindowDriver::PressKey(const std::string& keysymName) {
  const KeyCode code = x_->KeyCodeFor(keysymName);
  if (code == 0) return false;
  x_->Key(code, true);
  return true;
}

bool WindowDriver::ReleaseKey(const std::string& keysymName) {
  const KeyCode code = x_->KeyCodeFor(keysymName);
  if (code == 0) return false;
  x_->Key(code, false);
  return true;
}

// A name without a key fails in the press, and the release is then not tried.
bool WindowDriver::TapKey(const std::string& keysymName) {
  return PressKey(keysymName) && ReleaseKey(keysymName);
}

// Stops at the first character that has no key; those before it have already been typed.
bool WindowDriver::TypeText(const std::string& text) {
  const KeyCode shift = x_->KeyCodeFor("Shift_L");
  for (const char c : text) {
    const KeySym keysym = KeySym(static_cast<unsigned char>(c));  // Latin-1 keysyms are the codes
    const KeyCode code = XKeysymToKeycode(x_->display, keysym);
    if (code == 0) return false;
    // Compares with what the key gives without Shift. For 'A' the key gives 'a', so Shift is held
    // around the tap; for 'a' it is not.
    const bool shifted = XkbKeycodeToKeysym(x_->display, code, 0, 0) != keysym;
    if (shifted) x_->Key(shift, true);
    x_->Key(code, true);
    x_->Key(code, false);
    if (shifted) x_->Key(shift, false);
  }
  return true;
}

void WindowDriver::RequestClose() {
  // This is the message a window manager sends when its close button is used. It only asks: the
  // program decides what to do, and nothing here waits for it.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = x_->window;
  event.xclient.message_type = XInternAtom(x_->display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(x_->display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x_->display, x_->window, False, NoEventMask, &event);
  XFlush(x_->display);
}

void WindowDriver::Cover(int x, int y, int width, int height) {
  // There is one cover at a time; forgetting the old one would leave it on the screen.
  Uncover();
  int rootX = 0, rootY = 0;
  x_->ToRoot(x, y, rootX, rootY);
  XSetWindowAttributes attributes{};
  // Keeps a window manager from framing or moving the cover, so it lies exactly where it was asked
  // for.
  attributes.override_redirect = True;
  attributes.background_pixel = 0x3366cc;  // blue-grey: no colour the window itself shows
  x_->cover = XCreateWindow(x_->display, DefaultRootWindow(x_->display), rootX, rootY, unsigned(width),
                            unsigned(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(x_->display, x_->cover);
  XSync(x_->display, False);
  // Waits at most 1000 rounds of 1 ms, roughly a second, and then returns whether or not the cover
  // is shown.
  for (int tries = 0; tries < 1000 && !x_->Shown(x_->cover); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void WindowDriver::Uncover() {
  // Makes the call harmless when nothing is covered, as Cover and the destructor both rely on.
  if (x_->cover == None) return;
  XDestroyWindow(x_->display, x_->cover);
  x_->cover = None;
  XSync(x_->display, False);
}

// Only writes the property on the root window, replacing an earlier value; no window is moved by
// it.
void WindowDriver::SetWorkArea(int x, int y, int width, int height) {
  const long area[4] = {x, y, width, height};  // format 32 is given in longs
  XChangeProperty(x_->display, DefaultRootWindow(x_->display), XInternAtom(x_->display, "_NET_WORKAREA", False),
                  XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(area), 4);
  XSync(x_->display, False);
}

void WindowDriver::Sync() { XSync(x_->display, False); }
