// The graphics window on Linux: one SDL2 window, owned by the window's
// thread (window_thread.h), which opens it, shows the frame in it and turns
// its events into the input state that the game polls. The game thread never
// calls SDL, except to push the wake-up event (SDL_PushEvent is safe from any
// thread).
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console.h"
#include "screen.h"
#include "sdl_events.h"
#include "sdl_icon.h"
#include "sdl_window.h"
#include "terminal_placement.h"
#include "window_backend.h"
#include "window_frame.h"
#include "window_graph.h"
#include "window_thread.h"
#include "wayland_watch.h"
#include "window_scale.h"
#include "x11_display.h"
#include "x11_pointer.h"

namespace {

constexpr char Caption[] = "Graph window application";

// Registered before the window is reported open and never changed after.
Uint32 WakeUpEvent = 0;

constexpr char DisplayLost[] = "Error: The display went away: the window system closed the connection";

// --- window's thread ---
SDL_Window* Window = nullptr;
// Set once the window is open and shown. Read by the game's thread too.
std::atomic<bool> WindowShown{false};
// The surface that the last ShowFrame drew into; a new one holds nothing yet.
SDL_Surface* DrawnSurface = nullptr;

// The video backends SDL may try: the user's own choice, or else only those
// whose display the environment names. Left to itself SDL would fall back to
// an invisible off-screen window when there is no display, and would complain
// on standard error while looking for one.
std::string VideoDrivers() {
  const auto named = [](const char* variable) {
    const char* value = getenv(variable);
    return value != nullptr && *value != '\0';
  };
  if (named("SDL_VIDEODRIVER")) return getenv("SDL_VIDEODRIVER");
  std::string drivers;
  if (named("DISPLAY")) drivers = "x11";
  if (named("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

// Where standard error went while QuietStandardError holds it, so that a
// failure report still reaches it; -1 when it is not held.
std::atomic<int> HeldStandardError{-1};

// Keeps whatever SDL or the window system say while connecting off standard
// error, which belongs to the program's own failure report. The game thread
// waits in InitGraph meanwhile, so nothing of the program's is lost.
class QuietStandardError {
 public:
  QuietStandardError() {
    HeldStandardError = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0 && null != STDERR_FILENO) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStandardError() { GiveBack(); }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

  static void GiveBack() {
    const int held = HeldStandardError.exchange(-1);
    if (held < 0) return;
    dup2(held, STDERR_FILENO);
    close(held);
  }
};

// Ctrl+C and SIGTERM end the program at once, whatever any thread is doing,
// even while the window opens. SDL's own handlers would only note the signal
// for the window's thread to see later.
void EndOnSignal(int) { _exit(0); }

void EndOnSignals() {
  struct sigaction action{};
  action.sa_handler = EndOnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// SDL 2.26 crashes in SDL_Init when the Wayland compositor goes meanwhile.
// While the window opens, a crash as the compositor goes is that going (a
// compositor that is ending may close SDL's connection a moment before this
// program's own); any other crash stays a crash, half a second later (the
// handler is reset as it is entered, and the faulting access made again).
void EndIfTheCompositorWent(int) {
  if (WaylandCompositorGone(500)) EndOnLostDisplay();
}

void SayCrashesOfALostCompositor(bool on) {
  struct sigaction action{};
  action.sa_handler = on ? EndIfTheCompositorWent : SIG_DFL;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, nullptr);
}

void IgnoreLogMessage(void*, int, SDL_LogPriority, const char*) {}

bool ScreenHoldsWindow() {
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;
  return desktop.w >= ScreenWidth && desktop.h >= ScreenHeight;
}

bool CreateAndShowSdlWindow(const std::string& drivers) {
  SDL_LogSetOutputFunction(IgnoreLogMessage, nullptr);
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  EndOnLostX11Connection();
  // A press that gives the window the focus is a press in the window like
  // any other; SDL would drop one that comes within 10 ms of the focus.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  AskForDevicePixels();  // at the desktop's scale
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  // The plain window surface: on X11 it goes through shared memory, which
  // opens several times faster than an OpenGL context and presents in well
  // under a millisecond. Wayland has no such surface: there SDL gives one
  // only through its renderer, so the choice is left to SDL.
  if (strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  }
  // SDL would open the window on a screen too small to show it whole.
  if (ScreenHoldsWindow()) {
    // At the desktop's scale, beside its terminal. The person may resize or
    // maximise it; the picture then grows by whole factors, never below its
    // own size.
    const int32_t factor = OpeningFactor();
    const SDL_Point place = PlaceBesideTerminal(ScreenWidth * factor, ScreenHeight * factor);
    Window = SDL_CreateWindow(Caption, place.x, place.y, ScreenWidth * factor, ScreenHeight * factor,
                              SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  }
  if (Window != nullptr) {
    SDL_SetWindowMinimumSize(Window, ScreenWidth, ScreenHeight);
    GiveWindowItsIcon(Window);
    TakePointerFromX11(Window);
    WakeUpEvent = SDL_RegisterEvents(1);
    if (WakeUpEvent != Uint32(-1) && ShowFrame()) return WindowShown = true;
    SDL_DestroyWindow(Window);
    Window = nullptr;
  }
  SDL_Quit();
  return false;
}

// Opens the window with what SDL and the window system say kept off
// standard error, and any crash of a compositor's going said as such.
bool CreateSdlWindow(const std::string& drivers) {
  QuietStandardError quiet;
  WatchWaylandCompositor();
  SayCrashesOfALostCompositor(true);
  const bool shown = CreateAndShowSdlWindow(drivers);
  SayCrashesOfALostCompositor(false);
  StopWatchingWaylandCompositor();
  return shown;
}

void TakeWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:  // the person closed the window: status 0
      EndProgramAtOnce(0);
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      int width = event.data1, height = event.data2;  // in points
      PointsToSurfacePixels(width, height);
      WindowResized(width, height);
      break;
    }
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      WindowContentLost();
      break;
    default:
      break;
  }
}

// How long the window's thread waits for events before it looks again
// without any: a held button is then checked against X (a release that came
// where the window could not hear it).
constexpr int QuietCheckMs = 50;

}  // namespace

bool OpenNativeWindow() {
  EndOnSignals();
  const std::string drivers = VideoDrivers();
  return !drivers.empty() && CreateSdlWindow(drivers);  // no display: the first drawing call reports it
}

void CheckWindowSystemWhileOpening() {
  if (WaylandCompositorGone()) EndOnLostDisplay();
}

void EndOnLostDisplay() {
  QuietStandardError::GiveBack();
  if (!WindowShown) EndNotInGraphicsMode();
  WriteStandardErrorLine(DisplayLost);
  EndProgramAtOnce(1);
}

void WaitForEvents() { SDL_WaitEventTimeout(nullptr, QuietCheckMs); }

void TakeWaitingEvents() {
  SDL_Event event;
  bool quiet = true;
  while (SDL_PollEvent(&event) != 0) {
    quiet = false;
    if (event.type == WakeUpEvent) {
      TakeWakeUp();
    } else if (event.type == SDL_QUIT) {  // the window system has gone (signals end the program themselves)
      EndOnLostDisplay();
    } else if (event.type == SDL_WINDOWEVENT) {
      TakeWindowEvent(event.window);
    } else {
      TakeInputEvent(event, PictureInWindow());
    }
  }
  // Quiet for a while: a good time to ask X about a held button (one round
  // trip), rather than after every batch of events.
  if (quiet) TakeButtonsReleasedElsewhere(PictureInWindow());
}

WindowPixels PixelsToDraw() {
  SDL_Surface* surface = SDL_GetWindowSurface(Window);  // new after a resize
  // 32-bit pixels with 8 bits a colour, as X gives at a depth of 24 and
  // Wayland always; another depth gets no window.
  if (surface == nullptr) return WindowPixels{};
  const SDL_PixelFormat& format = *surface->format;
  if (format.BytesPerPixel != 4 || format.Rloss != 0 || format.Gloss != 0 || format.Bloss != 0) {
    return WindowPixels{};
  }
  WindowPixels pixels;
  pixels.pixels = static_cast<uint32_t*>(surface->pixels);
  pixels.pitch = size_t(surface->pitch) / 4;
  pixels.width = surface->w;
  pixels.height = surface->h;
  pixels.layout = PixelLayout{format.Rshift, format.Gshift, format.Bshift, format.Amask};
  pixels.fresh = surface != DrawnSurface;
  DrawnSurface = surface;
  NoteSurfaceSize(Window, surface->w, surface->h);
  return pixels;
}

bool ShowAreas(const PictureArea* areas, int count) {
  SDL_Rect rects[PictureChanges::MaxAreas];
  for (int i = 0; i < count; ++i) {
    const PictureArea& area = areas[i];
    rects[i] = SDL_Rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
  }
  return count == 0 || SDL_UpdateWindowSurfaceRects(Window, rects, count) == 0;
}

void WakeWindow() {
  SDL_Event wakeUp{};
  wakeUp.type = WakeUpEvent;
  SDL_PushEvent(&wakeUp);
}

void EndProgramAtOnce(int status) { _exit(status); }

#if defined(__SANITIZE_ADDRESS__)
#define LEAK_CHECKED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LEAK_CHECKED_BUILD 1
#endif
#endif
#ifdef LEAK_CHECKED_BUILD
// libdbus, which SDL starts, loses a buffer for good when the system has no
// session bus. Not ours to fix: keep it out of the leak report, and keep the
// note that it was left out off standard error too.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
