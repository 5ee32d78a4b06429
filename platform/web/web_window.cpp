// The graphics window of the web page: the picture goes to the page's board
// (board_view.js), which keeps it as drawn and shows it on the
// <canvas id="canvas">, sized and placed by the page (page_layout.js).
#include <emscripten/emscripten.h>

#include <cstdlib>

#include "ega_palette.h"
#include "frame_handoff.h"
#include "picture_scaling.h"
#include "web_events.h"
#include "web_window.h"
#include "window_backend.h"

namespace {

bool PictureChanged = false;
bool WholeWanted = true;
// The picture as the canvas shows it, and the same as RGBA bytes for it.
uint8_t Shown[ScreenWidth * ScreenHeight];
uint32_t ShownRgba[ScreenWidth * ScreenHeight];
uint32_t Colours[16];

// The 16 colours as the canvas's RGBA bytes, read as a little-endian word.
void MapColours() {
  for (int i = 0; i < 16; ++i) {
    Colours[i] = 0xFF000000u | uint32_t(EgaColours[i].b) << 16 | uint32_t(EgaColours[i].g) << 8 |
                 uint32_t(EgaColours[i].r);
  }
}

}  // namespace

// Opens the page's board, or reports that it has no canvas to show it on.
EM_JS(int, OpenCanvas, (), {
  return typeof BoardView !== 'undefined' && BoardView.open() ? 1 : 0;
});

// Hands one area of the RGBA picture in the program's memory to the board.
EM_JS(void, PutPictureArea, (const uint32_t* rgba, int left, int top, int width, int height), {
  BoardView.put(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), left, top, width, height);
});

void ShowPictureIfChanged() {
  if (!PictureChanged) return;
  PictureChanged = false;
  const PictureChanges changes = TakeFrameChanges(Shown, WholeWanted);
  WholeWanted = false;
  for (int i = 0; i < changes.count; ++i) {
    const PictureArea& area = changes.areas[i];
    EnlargePicture(Shown, ShownRgba, ScreenWidth, PictureScaling{}, Colours, area);
    PutPictureArea(ShownRgba, area.left, area.top, area.right - area.left, area.bottom - area.top);
  }
}

// The board shows black from the start (board_view.js): the first picture
// handed over is the game's first drawing, whole.
bool OpenWindow() {
  if (OpenCanvas() == 0) return false;
  MapColours();
  ListenToInput();
  return true;
}

void WakeWindow() { PictureChanged = true; }

// There is no other thread; exit also tells the page the status (Module.onExit).
void EndProgramAtOnce(int status) { exit(status); }
