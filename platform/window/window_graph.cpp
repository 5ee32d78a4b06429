// The game's side of a real window: opening it, and each drawing call's hold
// on the frame that the window's thread shows.
#include "console.h"
#include "drawing_state.h"
#include "frame_handoff.h"
#include "graph.h"
#include "screen.h"
#include "window_backend.h"
#include "window_graph.h"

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
  WindowOpen = OpenWindow();
}

void EndNotInGraphicsMode() {
  WriteStandardErrorLine(NotInGraphicsMode);
  EndProgramAtOnce(1);
}

const Canvas& AcquireScreen() {
  if (!WindowOpen) EndNotInGraphicsMode();
  return LockFrameForDrawing();
}

void ReleaseScreen() {
  if (UnlockFrameAfterDrawing()) WakeWindow();  // else the window's thread has been told already
}
