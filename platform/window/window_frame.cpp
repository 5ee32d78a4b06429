#include "window_frame.h"

#include <algorithm>
#include <cstring>

#include "ega_palette.h"
#include "window_backend.h"

namespace {

uint8_t FramePixels[ScreenWidth * ScreenHeight];  // zero: black
const Canvas Frame{FramePixels, ScreenWidth, ScreenHeight, 0, 0};

bool Changed = true;     // the frame may differ from what is shown
bool WholeWanted = true; // the window shows nothing of it yet, or lost it
PictureScaling Scaling;
// The picture as the window shows it: each ShowFrame takes the frame's
// changes into it and enlarges from it.
uint8_t Shown[ScreenWidth * ScreenHeight];

void ColoursIn(const PixelLayout& layout, uint32_t colours[16]) {
  for (int i = 0; i < 16; ++i) {
    const EgaColour& colour = EgaColours[i];
    colours[i] = uint32_t(colour.r) << layout.redShift | uint32_t(colour.g) << layout.greenShift |
                 uint32_t(colour.b) << layout.blueShift | layout.opaque;
  }
}

void Fill(const WindowPixels& target, uint32_t pixel) {
  for (int32_t y = 0; y < target.height; ++y) {
    uint32_t* row = target.pixels + size_t(y) * target.pitch;
    std::fill(row, row + target.width, pixel);
  }
}

// Where the frame changed since the last ShowFrame, now brought into Shown;
// or, whole, all of it.
PictureChanges CopyFrameChanges(bool whole) {
  if (!whole) return CopyChanges(FramePixels, Shown);
  memcpy(Shown, FramePixels, sizeof Shown);
  return PictureChanges{1, {WholePicture}};
}

}  // namespace

const Canvas& DrawingFrame() { return Frame; }

void FrameChanged() { Changed = true; }

void OnWindowResized(int32_t width, int32_t height) {
  Scaling = ScalingForWindow(width, height);
  WholeWanted = true;
}

void OnWindowContentLost() { WholeWanted = true; }

const PictureScaling& PictureInWindow() { return Scaling; }

bool ShowFrame() {
  if (!Changed && !WholeWanted) return true;
  const WindowPixels target = PixelsToDraw();
  if (target.pixels == nullptr) {
    WholeWanted = true;
    return false;
  }
  // The pixels' own size decides, so nothing is ever drawn outside them.
  const PictureScaling scaling = ScalingForWindow(target.width, target.height);
  const bool whole = WholeWanted || target.fresh || scaling != Scaling;
  // Taken from the frame, the changes are gone from it: they are shown now,
  // or the whole window is next time.
  const PictureChanges changes = CopyFrameChanges(whole);
  Scaling = scaling;
  Changed = false;
  uint32_t colours[16];
  ColoursIn(target.layout, colours);
  if (whole) Fill(target, colours[0]);
  const PictureArea showable = ShownPart(scaling, target.width, target.height);
  PictureArea sent[PictureChanges::MaxAreas];
  int count = 0;
  for (int i = 0; i < changes.count; ++i) {
    const PictureArea area = Within(changes.areas[i], showable);
    if (area.Empty()) continue;
    EnlargePicture(Shown, target.pixels, target.pitch, scaling, colours, area);
    sent[count++] = WindowAreaOf(scaling, area);
  }
  if (whole) {
    sent[0] = PictureArea{0, 0, target.width, target.height};
    count = 1;
  }
  WholeWanted = !ShowAreas(sent, count);
  return !WholeWanted;
}
