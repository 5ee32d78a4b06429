#include "console_window.h"

#include "console_placement.h"

namespace {

ScreenArea AreaOf(const RECT& rect) { return ScreenArea{rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

void MoveBesideConsole(HWND window) {
  const HWND console = GetConsoleWindow();
  if (console == nullptr || !IsWindowVisible(console) || IsIconic(console)) return;
  // Outer rectangles, with the invisible edges that Windows 10 and later
  // give a frame for resizing: beside one another they leave a small gap.
  RECT consoleRect, windowRect;
  if (!GetWindowRect(console, &consoleRect) || !GetWindowRect(window, &windowRect)) return;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(console, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const ScreenPoint at = PlaceBesideConsole(AreaOf(consoleRect), AreaOf(monitor.rcWork),
                                            windowRect.right - windowRect.left, windowRect.bottom - windowRect.top);
  SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
