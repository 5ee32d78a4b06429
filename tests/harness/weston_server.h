#pragma once
// A private Wayland compositor for one test: weston, shown as one window in an
// X server (its X11 backend, drawn by pixman), so that a test can read the
// desktop back and send it input through that X server like any X window.
// Wayland clients get only WaylandDisplay() and RuntimeDirectory().
#include <sys/types.h>

#include <string>

class WestonServer {
 public:
  // Starts weston on the X display (such as ":3") with a desktop of width x
  // height points, no idle fading, no configuration file of the user's, and a
  // runtime folder and socket of its own; waits until it accepts clients and
  // shows its window. Throws std::runtime_error when it does not come up.
  // The output's scale is `scale` device pixels a point, as on a high-DPI
  // monitor: weston's window in the X server is then width x height times
  // the scale, and shows the device pixels that such a monitor would.
  WestonServer(const std::string& xDisplay, int width, int height, int scale = 1);
  ~WestonServer();  // terminates it, waits for it and removes its folder
  WestonServer(const WestonServer&) = delete;
  WestonServer& operator=(const WestonServer&) = delete;

  // For clients: WAYLAND_DISPLAY and XDG_RUNTIME_DIR.
  const std::string& WaylandDisplay() const { return socket_; }
  const std::string& RuntimeDirectory() const { return directory_; }
  // The caption of the X window that shows the desktop.
  static const char* OutputCaption() { return "Weston Compositor - screen0"; }
  // What weston logged, for failure messages.
  std::string Log() const;

 private:
  pid_t pid_ = -1;
  std::string directory_;
  std::string socket_;
};
