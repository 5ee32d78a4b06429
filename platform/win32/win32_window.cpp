// The graphics window on Windows: one Win32 window, opened, shown through a
// back buffer and GDI, and read on the program's one thread, at each of the
// game's looks (window_backend.h).
#include "win32_api.h"

#include "console_window.h"
#include "desktop_scale.h"
#include "picture_scaling.h"
#include "screen.h"
#include "win32_events.h"
#include "window_backend.h"
#include "window_frame.h"

namespace {

constexpr wchar_t Caption[] = L"Graph window application";
constexpr wchar_t WindowClass[] = L"FiveInARowGraphWindow";
constexpr DWORD WindowStyle = WS_OVERLAPPEDWINDOW;  // resizable and maximisable

HWND Window = nullptr;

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

// The whole factor that a display's scale gives (desktop_scale.h: 2 at 150 %
// and 200 %, 3 at 250 % and 300 %), as far as the window, frame and all,
// fits in the work area of the monitor.
int32_t FactorOnMonitor(UINT dpi, HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return 1;
  const SIZE frame = WindowSizeFor(0, 0, dpi);
  const RECT& work = info.rcWork;
  return FactorThatFits(FactorForDpi(double(dpi)), work.right - work.left - frame.cx,
                        work.bottom - work.top - frame.cy);
}

// Gives the window a drawing area of the picture at the scale's factor,
// centred on the work area of its screen as far as it fits.
void SizeForScale(HWND window, UINT dpi) {
  const int32_t factor = FactorOnMonitor(dpi, MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY));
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

// The picture is shown from within the window procedure as well as at each
// look: while the person drags or sizes the window, the system's own message
// loop runs inside the look's.
void HandleNewSize(int32_t width, int32_t height) {
  if (!MakeBackBuffer(width, height)) return;
  OnWindowResized(width, height);
  ShowFrame();
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (HandleInputMessage(window, message, wParam, lParam, PictureInWindow())) return 0;
  switch (message) {
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) HandleNewSize(LOWORD(lParam), HIWORD(lParam));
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
      const int32_t factor = FactorOnMonitor(dpi, MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST));
      const SIZE size = WindowSizeFor(ScreenWidth * factor, ScreenHeight * factor, dpi);
      SetWindowPos(window, nullptr, suggested.left, suggested.top, size.cx, size.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      EndProgramAtOnce(0);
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
  Window = window;  // the sizes taken in while it was made could not be shown yet
  // Its screen's scale is known only once it exists.
  SizeForScale(window, DpiOf(window));
  MoveBesideConsole(window);
  RECT area;
  GetClientRect(window, &area);
  if (Back.pixels == nullptr || Back.width < area.right || Back.height < area.bottom) {
    HandleNewSize(area.right, area.bottom);
  }
  if (Back.pixels == nullptr) {
    DestroyWindow(window);
    Window = nullptr;
    return nullptr;
  }
  ShowWindow(window, SW_SHOWNORMAL);
  OnWindowContentLost();
  ShowFrame();
  return window;
}

// Ctrl+C, Ctrl+Break and closing the console end the program as closing the
// window does, with status 0 rather than the system's own failure status.
BOOL WINAPI EndOnConsoleSignal(DWORD) { EndProgramAtOnce(0); }

}  // namespace

bool OpenNativeWindow() {
  if (CreateGraphWindow() == nullptr) return false;
  SetConsoleCtrlHandler(EndOnConsoleSignal, TRUE);
  return true;
}

namespace {

// Handles every message that waits; false when none did.
bool HandleWaitingMessages() {
  MSG message;
  bool any = false;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    any = true;
    TranslateMessage(&message);  // key-downs give their WM_CHAR
    DispatchMessageW(&message);
  }
  return any;
}

}  // namespace

// Every message that waits is one batch. Under Wine a press and its release
// that X handed over together are mostly both there when the look takes the
// press, though the release is at times not yet queued.
void TakeWindowInput(int waitMs) {
  if (HandleWaitingMessages() || waitMs <= 0) return;
  MsgWaitForMultipleObjectsEx(0, nullptr, DWORD(waitMs), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  HandleWaitingMessages();
}

WindowPixels PixelsToDraw() {
  if (Back.pixels == nullptr) return WindowPixels{};
  GdiFlush();  // GDI is done with the section before it is written
  WindowPixels pixels;
  pixels.pixels = Back.pixels;
  pixels.pitch = size_t(Back.width);
  pixels.width = Back.width;
  pixels.height = Back.height;
  pixels.layout = PixelLayout{16, 8, 0, 0};  // a 32-bit section's pixel is 0x00RRGGBB
  return pixels;
}

bool ShowAreas(const PictureArea* areas, int count) {
  if (Window == nullptr) return false;  // still being made
  if (count == 0) return true;
  HDC screen = GetDC(Window);
  if (screen == nullptr) return false;
  for (int i = 0; i < count; ++i) {
    const PictureArea& at = areas[i];
    BitBlt(screen, at.left, at.top, at.right - at.left, at.bottom - at.top, Back.dc, at.left, at.top, SRCCOPY);
  }
  ReleaseDC(Window, screen);
  return true;
}

void EndProgramAtOnce(int status) {
  TerminateProcess(GetCurrentProcess(), UINT(status));
  ExitProcess(UINT(status));  // not reached: terminating oneself does not return
}
