// The game's side of a real window: opening it, and each drawing call's
// frame, shown at the game's next look at the window (window_input.cpp).
#include "window_graph.h"

#include "console.h"
#include "drawing_state.h"
#include "graph.h"
#include "screen.h"
#include "window_backend.h"
#include "window_frame.h"

namespace {

constexpr char NotInGraphicsMode[] =
    "Error: Not in graphics mode (use InitGraph and test GraphResult afterwards)";

bool InitGraphCalled = false;
bool WindowOpen = false;

}  // namespace

void InitGraph(int16_t, int16_t, const char*) {
  // The driver, mode and path are fixed by the game (16 colours, 640 x 480).
  if (InitGraphCalled) return;
  InitGraphCalled = true;
  ResetDrawingState();
  WindowOpen = OpenNativeWindow();
}

void EndNotInGraphicsMode() {
  WriteStandardErrorLine(NotInGraphicsMode);
  EndProgramAtOnce(1);
}

const Canvas& AcquireScreen() {
  if (!WindowOpen) EndNotInGraphicsMode();
  return DrawingFrame();
}

void ReleaseScreen() { FrameChanged(); }
