#include "wayland_watch.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Read in signal handlers too.
std::atomic<int> Compositor{-1};

// Where WAYLAND_DISPLAY puts the compositor's socket: a path of its own, or
// a name in XDG_RUNTIME_DIR.
std::string CompositorSocket() {
  const char* display = getenv("WAYLAND_DISPLAY");
  if (display == nullptr || *display == '\0') return "";
  if (*display == '/') return display;
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return "";
  return std::string(runtime) + "/" + display;
}

}  // namespace

bool WatchWaylandCompositor() {
  const std::string path = CompositorSocket();
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int compositor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (compositor < 0) return false;
  if (connect(compositor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(compositor);
    return false;
  }
  Compositor = compositor;
  return true;
}

bool WaylandCompositorGone(int waitMs) {
  const int compositor = Compositor;
  if (compositor < 0) return false;
  pollfd watched{compositor, POLLIN, 0};
  if (poll(&watched, 1, waitMs) <= 0) return false;
  if ((watched.revents & (POLLHUP | POLLERR)) != 0) return true;
  // The compositor never speaks first: what can be read is its end.
  char byte;
  return recv(compositor, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

void StopWatchingWaylandCompositor() {
  const int compositor = Compositor.exchange(-1);
  if (compositor >= 0) close(compositor);
}
