#pragma once
// Drives a program's top-level window through the X server, as a person at
// the screen would: finds it by its caption, reads its picture back, moves the
// pointer, presses buttons and keys (through the XTEST extension) and asks the
// window to close as a window manager's close button does.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
  bool operator!=(const Rgb& other) const { return !(*this == other); }
};

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // row-major
  const Rgb& At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// An area of the screen, in pixels of the root window.
struct ScreenRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool Overlaps(const ScreenRect& other) const {
    return left < other.left + other.width && other.left < left + width && top < other.top + other.height &&
           other.top < top + height;
  }
};

// The same size and alike in every pixel.
inline bool SamePicture(const RgbImage& a, const RgbImage& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

class WindowDriver {
 public:
  // Connects to the display (such as ":3"). Throws std::runtime_error when it
  // cannot, or when the server lacks XTEST.
  explicit WindowDriver(const std::string& display);
  ~WindowDriver();
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  // Waits up to timeoutMs for a shown top-level window whose caption is exactly
  // this, and drives it from then on. False when none came.
  bool FindWindow(const std::string& caption, int timeoutMs);
  // The captions of all shown top-level windows.
  std::vector<std::string> ShownCaptions();

  // From now on the window is this area of the one found (its pixels): for
  // a compositor's window that shows a program's window inside it. Width,
  // Height, Capture, PixelAt, MovePointer and Cover then count from the
  // area's corner; Resize and RequestClose still act on the whole window.
  void NarrowTo(int left, int top, int width, int height);

  // --- of the window found ---
  std::string Caption();
  // The 32-bit items of one of its properties (such as _NET_WM_ICON); empty
  // when it has none of that name.
  std::vector<uint32_t> Property32(const std::string& name);
  int Width();   // of the drawing area, in screen pixels
  int Height();
  RgbImage Capture();        // the whole drawing area; empty when it cannot be read
  Rgb PixelAt(int x, int y);  // one pixel of it, read on its own
  // Resizes the window to width x height about its centre, moved only as far
  // as it takes to keep it whole on the screen (pixels off the screen cannot
  // be read back), and waits until the server has done it. Without a window
  // manager nothing holds the window to its minimum size.
  void Resize(int width, int height);

  // Gives the window the keyboard focus (there is no window manager to do it).
  void Focus();
  // Takes the keyboard focus away from every window.
  void Blur();
  // Moves the pointer to window pixel (x, y); may lie outside the window.
  // Then waits the settling time, if any (SettlePointerFor).
  void MovePointer(int x, int y);
  // A compositor may send a press that comes straight after the pointer
  // jumped to what lay under the pointer before the jump (seen with weston).
  // A person's pointer glides in long before it presses, so with this each
  // move waits as long before the next thing happens.
  void SettlePointerFor(int ms);
  // X button numbers: 1 left, 2 middle, 3 right.
  void PressButton(int button);
  void ReleaseButton(int button);
  // Keys by their X keysym names ("a", "Escape", "Return", "Left", "F1",
  // "KP_Home", "Control_L"). False when the keyboard has no such key.
  bool PressKey(const std::string& keysymName);
  bool ReleaseKey(const std::string& keysymName);
  bool TapKey(const std::string& keysymName);  // press and release
  // Types printable ASCII text, holding Shift where a character needs it.
  // False (having typed what came before) at a character the keyboard lacks.
  bool TypeText(const std::string& text);

  // Sends WM_DELETE_WINDOW, as the close button of a window manager does.
  void RequestClose();
  // Lays a window of another colour over the area (window pixels) and takes
  // it away again; taking it away exposes what it hid.
  void Cover(int x, int y, int width, int height);
  void Uncover();

  // Says, as a window manager does on the root window (_NET_WORKAREA), that
  // the screen's work area, what its panels leave of it, is this rectangle.
  void SetWorkArea(int x, int y, int width, int height);
  // Where the window's drawing area is on the screen, and where its frame is:
  // the window manager's window that holds it (the window itself, where no
  // window manager frames it).
  ScreenRect OnScreen();
  ScreenRect FrameOnScreen();
  // What the screen shows in this area, whichever windows show there: empty
  // when it cannot be read (an area beyond the screen).
  RgbImage CaptureScreen(const ScreenRect& area);
  // The process that the window names as its own (_NET_WM_PID); -1 when it
  // names none.
  int ProcessId();
  // Waits up to timeoutMs for a window manager to run on the display, as it
  // says on the root window (_NET_SUPPORTING_WM_CHECK).
  bool WaitForWindowManager(int timeoutMs);

  // Waits until the server has handled every request sent so far.
  void Sync();

 private:
  struct Connection;
  std::unique_ptr<Connection> x_;
};
