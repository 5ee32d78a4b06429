// The graphics window: one SDL2 window owned by a thread of its own, which opens
// it, shows the picture that the drawing calls leave in the shared frame, and
// turns the window's events into the input state that the game polls. The game
// thread never calls SDL, except to push the wake-up event (SDL_PushEvent is
// safe from any thread).
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "ega_palette.h"
#include "frame_handoff.h"
#include "input_state.h"
#include "screen.h"
#include "sdl_events.h"
#include "x11_pointer.h"
#include "window_backend.h"

namespace {

constexpr char Caption[] = "Graph window application";

// --- handed over once, from the window's thread to InitGraph ---
std::mutex StartMutex;
std::condition_variable StartReported;
bool StartDone = false;
bool StartSucceeded = false;
// Registered before the window is reported open and never changed after.
Uint32 WakeUpEvent = 0;

// Set by the window's thread once it has stopped for good, at the program's end.
std::atomic<bool> WindowThreadParked{false};
constexpr Sint32 ParkCode = 1;  // the code of a wake-up event that asks it to stop

// --- window's thread ---
SDL_Window* Window = nullptr;
// The picture's place in the window, for the cursor: set as soon as a resize
// is taken in, so the pointer events that follow it map by the new size.
PictureScaling Scaling;
// Set when the window may have lost what it showed (a resize, an expose, a
// restore): the next present sends the whole window, black borders included.
bool WholeWanted = true;
// The surface that the last present drew into; a new one holds nothing yet.
SDL_Surface* DrawnSurface = nullptr;
// The picture as the window shows it: each present takes the frame's changes
// into it and draws from it.
uint8_t Shown[ScreenWidth * ScreenHeight];

// The video backends SDL may try: only those whose display the environment
// names. Left to itself SDL would fall back to an invisible off-screen window
// when there is no display, and would complain on standard error while
// looking for one.
std::string NamedVideoDrivers() {
  const auto named = [](const char* variable) {
    const char* value = getenv(variable);
    return value != nullptr && *value != '\0';
  };
  std::string drivers;
  if (named("DISPLAY")) drivers = "x11";
  if (named("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

// Keeps whatever SDL or the window system say while connecting off standard
// error, which belongs to the program's own failure report. The game thread
// waits in InitGraph meanwhile, so nothing of the program's is lost.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0 && null != STDERR_FILENO) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

void IgnoreLogMessage(void*, int, SDL_LogPriority, const char*) {}

bool ScreenHoldsWindow() {
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;
  return desktop.w >= ScreenWidth && desktop.h >= ScreenHeight;
}

// One pixel of the target's format, for the formats without a fast path.
void StorePixel(uint8_t* at, Uint32 pixel, int bytes) {
  switch (bytes) {
    case 1:
      *at = Uint8(pixel);
      break;
    case 2: {
      const Uint16 narrow = Uint16(pixel);
      memcpy(at, &narrow, 2);
      break;
    }
    case 3:  // SDL keeps the three bytes in the order of the machine's integers
      for (int i = 0; i < 3; ++i) {
        const int shift = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 8 * i : 8 * (2 - i);
        at[i] = Uint8(pixel >> shift);
      }
      break;
    default:
      memcpy(at, &pixel, 4);
      break;
  }
}

// The 16 colours as pixels of the target's format.
void MapColours(const SDL_Surface* target, uint32_t colours[16]) {
  for (int i = 0; i < 16; ++i) {
    colours[i] = SDL_MapRGB(target->format, EgaColours[i].r, EgaColours[i].g, EgaColours[i].b);
  }
}

// Draws an area of the picture enlarged into the target (EnlargePicture),
// also in the target formats other than 32 bits that a window system may give.
// colours are the target's pixels (MapColours).
void DrawEnlarged(const uint8_t* picture, SDL_Surface* target, const PictureScaling& scaling,
                  const uint32_t colours[16], const PictureArea& area) {
  const int bytes = target->format->BytesPerPixel;
  const size_t pitch = size_t(target->pitch);
  if (bytes == 4) {
    EnlargePicture(picture, static_cast<uint32_t*>(target->pixels), pitch / 4, scaling, colours, area);
    return;
  }
  const int factor = scaling.factor;
  const PictureArea at = WindowAreaOf(scaling, area);
  const size_t rowBytes = size_t(at.right - at.left) * size_t(bytes);
  uint8_t* row = static_cast<uint8_t*>(target->pixels) + size_t(at.top) * pitch + size_t(at.left) * size_t(bytes);
  for (int y = area.top; y < area.bottom; ++y, row += pitch * size_t(factor)) {
    const uint8_t* from = picture + size_t(y) * ScreenWidth;
    uint8_t* to = row;
    for (int x = area.left; x < area.right; ++x) {
      for (int k = 0; k < factor; ++k, to += bytes) StorePixel(to, colours[from[x] & 15], bytes);
    }
    for (int k = 1; k < factor; ++k) memcpy(row + pitch * size_t(k), row, rowBytes);
  }
}

// Takes the frame's changes and puts them on the screen: only the areas that
// hold them, enlarged, unless the whole window is wanted.
bool PresentChanges() {
  SDL_Surface* target = SDL_GetWindowSurface(Window);  // new after a resize
  if (target == nullptr) return false;
  // The surface's own size decides, so nothing is ever drawn outside it.
  const PictureScaling shown = ScalingForWindow(target->w, target->h);
  const bool whole = WholeWanted || shown != Scaling || target != DrawnSurface;
  const PictureChanges changes = TakeFrameChanges(Shown, whole);
  Scaling = shown;
  const PictureArea showable = ShownPart(shown, target->w, target->h);
  SDL_Rect sent[PictureChanges::MaxAreas];
  int sentCount = 0;
  if (whole && SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0)) != 0) return false;
  uint32_t colours[16];
  MapColours(target, colours);
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
  for (int i = 0; i < changes.count; ++i) {
    const PictureArea area = Within(changes.areas[i], showable);
    if (area.Empty()) continue;
    DrawEnlarged(Shown, target, shown, colours, area);
    const PictureArea at = WindowAreaOf(shown, area);
    sent[sentCount++] = SDL_Rect{at.left, at.top, at.right - at.left, at.bottom - at.top};
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (whole) {
    WholeWanted = false;
    DrawnSurface = target;
    return SDL_UpdateWindowSurface(Window) == 0;
  }
  return sentCount == 0 || SDL_UpdateWindowSurfaceRects(Window, sent, sentCount) == 0;
}

// The changes taken from the frame are gone from it once taken: when they
// could not be shown, the next present shows the whole window.
bool Present() {
  if (PresentChanges()) return true;
  WholeWanted = true;
  return false;
}

bool CreateSdlWindow(const std::string& drivers) {
  QuietStandardError quiet;
  SDL_LogSetOutputFunction(IgnoreLogMessage, nullptr);
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  // A press that gives the window the focus is a press in the window like
  // any other; SDL would drop one that comes within 10 ms of the focus.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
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
    // The person may resize or maximise it; the picture then grows by whole
    // factors, never below its own size.
    Window = SDL_CreateWindow(Caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth,
                              ScreenHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  }
  if (Window != nullptr) {
    SDL_SetWindowMinimumSize(Window, ScreenWidth, ScreenHeight);
    TakePointerFromX11(Window);
    WakeUpEvent = SDL_RegisterEvents(1);
    if (WakeUpEvent != Uint32(-1) && Present()) return true;
    SDL_DestroyWindow(Window);
    Window = nullptr;
  }
  SDL_Quit();  // also gives the signals their default handling back
  return false;
}

void ReportStart(bool succeeded) {
  std::lock_guard<std::mutex> lock(StartMutex);
  StartDone = true;
  StartSucceeded = succeeded;
  StartReported.notify_one();
}

void HandleWindowEvent(const SDL_WindowEvent& event, bool& presentWanted) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:  // the person closed the window: status 0
      EndProgramAtOnce(0);
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Scaling = ScalingForWindow(event.data1, event.data2);
      WholeWanted = true;
      presentWanted = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      WholeWanted = true;
      presentWanted = true;
      break;
    default:
      break;
  }
}

// Takes no more events and shows nothing more: the program is ending.
[[noreturn]] void Park() {
  WindowThreadParked.store(true, std::memory_order_release);
  for (;;) pause();
}

// SDL's handlers for SIGINT and SIGTERM only note the signal; the quit event
// is made the next time this thread looks for events. Looking at least this
// often keeps Ctrl+C prompt even when the signal went to the game's thread.
constexpr int SignalCheckMs = 50;

[[noreturn]] void ServeWindow() {
  for (;;) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, SignalCheckMs) == 0) {
      // Quiet for a while: a good time to ask X about a held button (one
      // round trip), rather than after every batch of events.
      BeginInputBatch();
      TakeButtonsReleasedElsewhere();
      continue;
    }
    // Take every event that waits, then present once for all of them. Input
    // found waiting together was held back on the way: the input state keeps
    // each change of it for the game to see.
    bool presentWanted = false;
    BeginInputBatch();
    do {
      if (event.type == WakeUpEvent) {
        if (event.user.code == ParkCode) Park();
        presentWanted = true;
      } else if (event.type == SDL_QUIT) {  // SDL's word for Ctrl+C or SIGTERM
        EndProgramAtOnce(0);
      } else if (event.type == SDL_WINDOWEVENT) {
        HandleWindowEvent(event.window, presentWanted);
      } else {
        TakeInputEvent(event, Scaling);
      }
    } while (SDL_PollEvent(&event) != 0);
    if (presentWanted) Present();
  }
}

void RunWindowThread(const std::string& drivers) {
  const bool opened = CreateSdlWindow(drivers);
  ReportStart(opened);
  if (opened) ServeWindow();
}

// Runs when the program ends normally (main returns, or exit is called),
// before the static objects built ahead of InitGraph are destroyed: among
// them is the input state, which the window's thread writes on every key and
// button. The thread is stopped first, so it never touches them again.
void StopWindowThreadAtExit() {
  SDL_Event park{};
  park.type = WakeUpEvent;
  park.user.code = ParkCode;
  if (SDL_PushEvent(&park) != 1) return;
  for (int waited = 0; waited < 1000 && !WindowThreadParked.load(std::memory_order_acquire); ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

bool OpenWindow() {
  const std::string drivers = NamedVideoDrivers();
  if (drivers.empty()) return false;  // no display: the first drawing call reports it
  try {
    std::thread(RunWindowThread, drivers).detach();
  } catch (const std::system_error&) {
    return false;
  }
  std::unique_lock<std::mutex> lock(StartMutex);
  StartReported.wait(lock, [] { return StartDone; });
  if (StartSucceeded) atexit(StopWindowThreadAtExit);
  return StartSucceeded;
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
