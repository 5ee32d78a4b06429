// The graphics window on Windows: one Win32 window owned by a thread of its
// own, which opens it, shows the picture that the drawing calls leave in the
// shared frame, and turns its messages into the input state that the game
// polls. The game thread only posts it a message when the frame has changed.
#include "win32_api.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "ega_palette.h"
#include "frame_handoff.h"
#include "input_state.h"
#include "picture_scaling.h"
#include "screen.h"
#include "win32_events.h"
#include "window_backend.h"

namespace {

constexpr wchar_t Caption[] = L"Graph window application";
constexpr wchar_t WindowClass[] = L"FiveInARowGraphWindow";
constexpr DWORD WindowStyle = WS_OVERLAPPEDWINDOW;  // resizable and maximisable

constexpr UINT PresentMessage = WM_APP;    // the frame has changed
constexpr UINT ParkMessage = WM_APP + 1;   // the program is ending: stop for good

// --- handed over once, from the window's thread to OpenWindow ---
std::mutex StartMutex;
std::condition_variable StartReported;
bool StartDone = false;
HWND Window = nullptr;  // set before the start is reported, never changed after

// Set by the window's thread once it has stopped for good, at the program's end.
std::atomic<bool> WindowThreadParked{false};

// --- window's thread ---
// The picture's place in the window, for the cursor and for presenting.
PictureScaling Scaling;
// The window's whole drawing area as 32-bit pixels, picture enlarged and
// centred on black; what WM_PAINT copies to the screen. Never smaller than
// the picture, so a window made smaller shows its top-left part.
struct BackBuffer {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  uint32_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};
BackBuffer Back;
// The picture as the window shows it: each present takes the frame's changes
// into it and enlarges from it.
uint8_t Shown[ScreenWidth * ScreenHeight];

// Ends the program at once, from any thread, without running the static
// destructors that the game thread may still be using.
[[noreturn]] void EndProgram(UINT status) {
  TerminateProcess(GetCurrentProcess(), status);
  ExitProcess(status);  // not reached: terminating oneself does not return
}

// --- the display's scale ---

// Looked up at run time: these calls came with Windows 10, and the program
// also runs where they are missing, as a program unaware of display scales.
template <typename Function>
Function User32Call(const char* name) {
  const FARPROC call = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(call));
}

UINT DpiOf(HWND window) {
  static const auto getDpiForWindow = User32Call<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  const UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
  return dpi != 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

// The whole factor that a display scale gives: 2 at 200 %, 3 at 300 %, and 1
// at 125 % and 150 %, where any enlargement would blur or not fit.
int32_t FactorForDpi(UINT dpi) {
  const int32_t factor = int32_t(dpi / USER_DEFAULT_SCREEN_DPI);
  return factor > 1 ? factor : 1;
}

// The outer size of a window whose drawing area is width x height at this scale.
SIZE WindowSizeFor(int32_t width, int32_t height, UINT dpi) {
  static const auto adjustForDpi =
      User32Call<BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  RECT frame{0, 0, width, height};
  if (adjustForDpi == nullptr || !adjustForDpi(&frame, WindowStyle, FALSE, 0, dpi)) {
    AdjustWindowRectEx(&frame, WindowStyle, FALSE, 0);
  }
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

// Gives the window a drawing area of the picture at the scale's factor,
// centred on the work area of its screen as far as it fits.
void SizeForScale(HWND window, UINT dpi) {
  const int32_t factor = FactorForDpi(dpi);
  const SIZE size = WindowSizeFor(ScreenWidth * factor, ScreenHeight * factor, dpi);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& work = monitor.rcWork;
  const LONG left = work.left + (work.right - work.left - size.cx) / 2;
  const LONG top = work.top + (work.bottom - work.top - size.cy) / 2;
  SetWindowPos(window, nullptr, left > work.left ? left : work.left, top > work.top ? top : work.top, size.cx,
               size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- the picture ---

void FreeBackBuffer() {
  if (Back.dc == nullptr) return;
  SelectObject(Back.dc, Back.previous);
  DeleteObject(Back.bitmap);
  DeleteDC(Back.dc);
  Back = BackBuffer{};
}

// A black back buffer for a drawing area of this size.
bool MakeBackBuffer(int32_t width, int32_t height) {
  FreeBackBuffer();
  width = width > ScreenWidth ? width : ScreenWidth;
  height = height > ScreenHeight ? height : ScreenHeight;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;  // top row first, as the frame
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &pixels, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  if (bitmap == nullptr || dc == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (dc != nullptr) DeleteDC(dc);
    return false;
  }
  Back = BackBuffer{dc, bitmap, SelectObject(dc, bitmap), static_cast<uint32_t*>(pixels), width, height};
  return true;  // a new section is zero: black
}

// Takes the frame's changes into the back buffer and puts them on the
// screen: only the areas that hold them, unless the whole window is wanted.
void Present(HWND window, bool whole) {
  if (Back.pixels == nullptr) return;
  const PictureChanges changes = TakeFrameChanges(Shown, whole);
  static const auto colours = [] {
    struct Table {
      uint32_t values[16];
    } table{};
    for (int i = 0; i < 16; ++i) {  // a 32-bit section's pixel is 0x00RRGGBB
      table.values[i] = uint32_t(EgaColours[i].r) << 16 | uint32_t(EgaColours[i].g) << 8 | EgaColours[i].b;
    }
    return table;
  }();
  if (changes.count == 0) return;
  GdiFlush();  // GDI is done with the section before it is written
  for (int i = 0; i < changes.count; ++i) {
    EnlargePicture(Shown, Back.pixels, size_t(Back.width), Scaling, colours.values, changes.areas[i]);
  }
  HDC screen = GetDC(window);
  if (screen == nullptr) return;
  for (int i = 0; i < changes.count; ++i) {
    const PictureArea at =
        whole ? PictureArea{0, 0, Back.width, Back.height} : WindowAreaOf(Scaling, changes.areas[i]);
    BitBlt(screen, at.left, at.top, at.right - at.left, at.bottom - at.top, Back.dc, at.left, at.top, SRCCOPY);
  }
  ReleaseDC(window, screen);
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC screen = BeginPaint(window, &paint);
  if (screen != nullptr && Back.dc != nullptr) {
    const RECT& area = paint.rcPaint;
    BitBlt(screen, area.left, area.top, area.right - area.left, area.bottom - area.top, Back.dc, area.left,
           area.top, SRCCOPY);
  }
  EndPaint(window, &paint);
}

void TakeNewSize(HWND window, int32_t width, int32_t height) {
  Scaling = ScalingForWindow(width, height);
  if (MakeBackBuffer(width, height)) Present(window, true);
}

// Takes no more messages and shows nothing more: the program is ending.
[[noreturn]] void Park() {
  WindowThreadParked.store(true, std::memory_order_release);
  for (;;) Sleep(INFINITE);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (TakeInputMessage(window, message, wParam, lParam, Scaling)) return 0;
  switch (message) {
    case PresentMessage:
      Present(window, false);
      return 0;
    case ParkMessage:
      Park();
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) TakeNewSize(window, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the back buffer paints every pixel, black included
    case WM_GETMINMAXINFO: {
      // Never smaller than the picture itself.
      const SIZE smallest = WindowSizeFor(ScreenWidth, ScreenHeight, DpiOf(window));
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{smallest.cx, smallest.cy};
      return 0;
    }
    case WM_DPICHANGED: {
      // Moved to a screen of another scale: the picture's factor follows it.
      const UINT dpi = LOWORD(wParam);
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      const int32_t factor = FactorForDpi(dpi);
      const SIZE size = WindowSizeFor(ScreenWidth * factor, ScreenHeight * factor, dpi);
      SetWindowPos(window, nullptr, suggested.left, suggested.top, size.cx, size.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      EndProgram(0);
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

bool ScreenHoldsWindow() {
  return GetSystemMetrics(SM_CXSCREEN) >= ScreenWidth && GetSystemMetrics(SM_CYSCREEN) >= ScreenHeight;
}

HWND CreateGraphWindow() {
  if (!ScreenHoldsWindow()) return nullptr;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));  // the program's own icon
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = WindowClass;
  if (RegisterClassExW(&windowClass) == 0) return nullptr;
  const SIZE size = WindowSizeFor(ScreenWidth, ScreenHeight, USER_DEFAULT_SCREEN_DPI);
  HWND window = CreateWindowExW(0, WindowClass, Caption, WindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, size.cx,
                                size.cy, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return nullptr;
  // Its screen's scale is known only once it exists.
  SizeForScale(window, DpiOf(window));
  RECT area;
  GetClientRect(window, &area);
  if (Back.pixels == nullptr || Back.width < area.right || Back.height < area.bottom) {
    TakeNewSize(window, area.right, area.bottom);
  }
  if (Back.pixels == nullptr) {
    DestroyWindow(window);
    return nullptr;
  }
  ShowWindow(window, SW_SHOWNORMAL);
  Present(window, true);
  return window;
}

void ReportStart(HWND window) {
  std::lock_guard<std::mutex> lock(StartMutex);
  Window = window;
  StartDone = true;
  StartReported.notify_one();
}

void RunWindowThread() {
  HWND window = CreateGraphWindow();
  ReportStart(window);
  if (window == nullptr) return;
  // Waits for messages, then takes every one that waits as one batch. Input
  // found waiting together was held back on the way (a busy machine): the
  // input state keeps each change of it for the game to see. Under Wine a
  // press and its release that X handed over together are mostly both there
  // by the time the press's batch ends, though the release is at times not
  // yet queued when the press is taken.
  for (;;) {
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    BeginInputBatch();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return;
      TranslateMessage(&message);  // key-downs give their WM_CHAR
      DispatchMessageW(&message);
    }
  }
}

// Runs when the program ends normally (main returns, or exit is called),
// before the static objects built ahead of InitGraph are destroyed: among
// them is the input state, which the window's thread writes on every key and
// button. The thread is stopped first, so it never touches them again.
void StopWindowThreadAtExit() {
  if (!PostMessageW(Window, ParkMessage, 0, 0)) return;
  for (int waited = 0; waited < 1000 && !WindowThreadParked.load(std::memory_order_acquire); ++waited) Sleep(1);
}

// Ctrl+C, Ctrl+Break and closing the console end the program as closing the
// window does, with status 0 rather than the system's own failure status.
BOOL WINAPI EndOnConsoleSignal(DWORD) { EndProgram(0); }

}  // namespace

bool OpenWindow() {
  try {
    std::thread(RunWindowThread).detach();
  } catch (const std::system_error&) {
    return false;
  }
  std::unique_lock<std::mutex> lock(StartMutex);
  StartReported.wait(lock, [] { return StartDone; });
  if (Window == nullptr) return false;
  SetConsoleCtrlHandler(EndOnConsoleSignal, TRUE);
  atexit(StopWindowThreadAtExit);
  return true;
}

void WakeWindow() { PostMessageW(Window, PresentMessage, 0, 0); }

void EndProgramAtOnce(int status) { EndProgram(UINT(status)); }
