// The graphics window of the web page: the frame's changes, in RGBA, go to
// the page's board (board_view.js), which keeps the picture as drawn and
// shows it on the <canvas id="canvas">, sized and placed by the page
// (page_layout.js). The game runs on the browser's own thread, so the frame
// is shown when the game lets the browser run (web_input.cpp), never while
// it draws.
#include <emscripten/emscripten.h>

#include <cstdlib>

#include "screen.h"
#include "web_events.h"
#include "window_backend.h"
#include "window_frame.h"

namespace {

// The picture as RGBA bytes for the board, at its own size.
uint32_t PictureRgba[ScreenWidth * ScreenHeight];

}  // namespace

// Opens the page's board, or reports that it has no canvas to show it on.
EM_JS(int, OpenCanvas, (), {
  return typeof BoardView !== 'undefined' && BoardView.open() ? 1 : 0;
});

// Hands one area of the RGBA picture in the program's memory to the board.
EM_JS(void, PutPictureArea, (const uint32_t* rgba, int left, int top, int width, int height), {
  BoardView.put(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), left, top, width, height);
});

WindowPixels PixelsToDraw() {
  WindowPixels pixels;
  pixels.pixels = PictureRgba;
  pixels.pitch = ScreenWidth;
  pixels.width = ScreenWidth;
  pixels.height = ScreenHeight;
  // The canvas's RGBA bytes, read as a little-endian word.
  pixels.layout = PixelLayout{0, 8, 16, 0xFF000000u};
  return pixels;
}

bool ShowAreas(const PictureArea* areas, int count) {
  for (int i = 0; i < count; ++i) {
    const PictureArea& area = areas[i];
    PutPictureArea(PictureRgba, area.left, area.top, area.right - area.left, area.bottom - area.top);
  }
  return true;
}

// The board shows black from the start (board_view.js): the first picture
// handed over is the game's first drawing, whole.
bool OpenNativeWindow() {
  if (OpenCanvas() == 0) return false;
  ListenToInput();
  return true;
}

// There is no other thread; exit also tells the page the status (Module.onExit).
void EndProgramAtOnce(int status) { exit(status); }
