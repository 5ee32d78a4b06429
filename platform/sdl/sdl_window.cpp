// The graphics window on Linux: one SDL2 window, opened, shown and read on
// the program's one thread, at each of the game's looks (window_backend.h).
#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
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
#include "wayland_watch.h"
#include "window_scale.h"
#include "x11_display.h"
#include "x11_pointer.h"

namespace {

constexpr char Caption[] = "Graph window application";

constexpr char DisplayLost[] = "Error: The display went away: the window system closed the connection";

SDL_Window* Window = nullptr;
// Set once the window is open and shown. Read in signal handlers too.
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
// error, which belongs to the program's own failure report. The game is in
// InitGraph meanwhile, so nothing of the program's is lost.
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

// Ctrl+C and SIGTERM end the program at once, whatever it is doing, even
// while the window opens. SDL's own handlers would only note the signal for
// the next look at the window to see.
void EndOnSignal(int) { _exit(0); }

void EndOnSignals() {
  struct sigaction action{};
  action.sa_handler = EndOnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// SDL 2.26 crashes in SDL_Init, or waits for ever in SDL_CreateWindow, when
// the Wayland compositor goes meanwhile. While the window opens, a crash as
// the compositor goes is that going (a compositor that is ending may close
// SDL's connection a moment before this program's own); any other crash stays
// a crash, half a second later (the handler is reset as it is entered, and
// the faulting access made again). A timer looks every 50 ms meanwhile.
// Both end the program from a signal handler: what they call writes and ends
// (the line's formatting takes no lock or memory of its own).
void EndIfTheCompositorWent(int) {
  if (WaylandCompositorGone(500)) EndOnLostDisplay();
}

void EndIfTheCompositorHasGone(int) {
  if (WaylandCompositorGone()) EndOnLostDisplay();
}

void SayWhenACompositorGoesWhileOpening(bool on) {
  struct sigaction crash{};
  crash.sa_handler = on ? EndIfTheCompositorWent : SIG_DFL;
  crash.sa_flags = SA_RESETHAND | SA_NODEFER;
  sigemptyset(&crash.sa_mask);
  sigaction(SIGSEGV, &crash, nullptr);
  struct sigaction look{};
  look.sa_handler = on ? EndIfTheCompositorHasGone : SIG_IGN;
  look.sa_flags = SA_RESTART;
  sigemptyset(&look.sa_mask);
  sigaction(SIGALRM, &look, nullptr);
  itimerval every{};
  if (on) every.it_interval.tv_usec = every.it_value.tv_usec = 50000;
  setitimer(ITIMER_REAL, &every, nullptr);
  if (!on) signal(SIGALRM, SIG_DFL);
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
    ReadPointerFromX11(Window);
    if (ShowFrame()) return WindowShown = true;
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
  const bool watched = WatchWaylandCompositor();
  if (watched) SayWhenACompositorGoesWhileOpening(true);
  const bool shown = CreateAndShowSdlWindow(drivers);
  if (watched) SayWhenACompositorGoesWhileOpening(false);
  StopWatchingWaylandCompositor();
  return shown;
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:  // the person closed the window: status 0
      EndProgramAtOnce(0);
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      int width = event.data1, height = event.data2;  // in points
      PointsToSurfacePixels(width, height);
      OnWindowResized(width, height);
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      HoldPointerAfterFocus();
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      OnWindowContentLost();
      break;
    default:
      break;
  }
}

// How often a quiet window asks X whether a held button was let go where
// the window could not hear it.
constexpr Uint32 QuietCheckMs = 50;

void HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {  // the window system has gone (signals end the program themselves)
    EndOnLostDisplay();
  } else if (event.type == SDL_WINDOWEVENT) {
    HandleWindowEvent(event.window);
  } else {
    HandleInputEvent(event, PictureInWindow());
  }
}

// Takes every event that waits; false when none did.
bool HandleWaitingEvents() {
  SDL_Event event;
  bool any = false;
  while (SDL_PollEvent(&event) != 0) {
    any = true;
    HandleEvent(event);
  }
  return any;
}

}  // namespace

bool OpenNativeWindow() {
  EndOnSignals();
  const std::string drivers = VideoDrivers();
  return !drivers.empty() && CreateSdlWindow(drivers);  // no display: the first drawing call reports it
}

void EndOnLostDisplay() {
  QuietStandardError::GiveBack();
  if (!WindowShown) EndNotInGraphicsMode();
  WriteStandardErrorLine(DisplayLost);
  EndProgramAtOnce(1);
}

void TakeWindowInput(int waitMs) {
  // Quiet since the last look, and the last question some time ago: a good
  // time to ask X about a held button (one round trip), rather than at
  // every look.
  static Uint32 lastAsked = 0;
  const auto askWhenQuiet = [] {
    const Uint32 now = SDL_GetTicks();
    if (now - lastAsked < QuietCheckMs) return;
    lastAsked = now;
    CheckButtonsReleasedElsewhere(PictureInWindow());
  };
  if (HandleWaitingEvents()) return;
  if (waitMs <= 0) {
    askWhenQuiet();
    return;
  }
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, waitMs) != 0) {
    HandleEvent(event);
    HandleWaitingEvents();
    return;
  }
  askWhenQuiet();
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

void EndProgramAtOnce(int status) { _exit(status); }
