#pragma once
// A private virtual X server for one test program: started on a display
// number that no other server uses, stopped when the object goes.
#include <sys/types.h>

#include <string>

class XvfbServer {
 public:
  // Starts Xvfb with one screen of width x height pixels, 24-bit colour
  // unless another depth is given, no TCP and no reset when its last client
  // leaves, and waits until it accepts clients. Throws std::runtime_error
  // when it does not come up.
  XvfbServer(int width, int height, int depth = 24);
  ~XvfbServer();  // terminates the server and waits for it
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // The display name to give clients, such as ":3".
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};
