// The graphics window of the web page: the <canvas id="canvas"> with a
// 640 x 480 drawing buffer, drawn through its 2D context so that it can be
// read back. The page itself sizes and centres it (page.js).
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

// Takes the canvas's 2D context, or reports that there is none.
EM_JS(int, OpenCanvas, (), {
  const canvas = document.getElementById('canvas');
  const context = canvas ? canvas.getContext('2d', {alpha: false}) : null;
  if (!context) return 0;
  canvas.width = 640;
  canvas.height = 480;
  context.fillStyle = '#000';
  context.fillRect(0, 0, 640, 480);
  Module['pictureContext'] = context;
  return 1;
});

// Copies one area of the RGBA picture in the program's memory to the canvas.
EM_JS(void, PutPictureArea, (const uint32_t* rgba, int left, int top, int width, int height), {
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4);
  Module['pictureContext'].putImageData(new ImageData(bytes, 640, 480), 0, 0, left, top, width, height);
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

bool OpenWindow() {
  if (OpenCanvas() == 0) return false;
  MapColours();
  ListenToInput();
  PictureChanged = true;
  ShowPictureIfChanged();
  return true;
}

void WakeWindow() { PictureChanged = true; }

// There is no other thread; exit also tells the page the status (Module.onExit).
void EndProgramAtOnce(int status) { exit(status); }
