/*
 * Lends the drawing calls one static pixel array as their screen and checks that takes and
 * give-backs alternate. Held carries the state from one call to the next; a misuse is only
 * counted, and the call still goes through.
 */
#include "memory_screen.h"

#include <cstring>

#include "drawing_state.h"
#include "screen.h"

namespace {

uint8_t Pixels[ScreenWidth * ScreenHeight];
const Canvas Screen{Pixels, ScreenWidth, ScreenHeight, 0, 0};
int Acquires = 0;
int Releases = 0;
int Misuses = 0;
bool Held = false;

}  // namespace

void ResetMemoryScreen() {
  memset(Pixels, ColourBlack, sizeof Pixels);
  ResetDrawingState();
  Acquires = Releases = Misuses = 0;
  Held = false;
}

const Canvas& MemoryScreen() { return Screen; }
int MemoryScreenAcquires() { return Acquires; }
int MemoryScreenReleases() { return Releases; }
int MemoryScreenMisuses() { return Misuses; }

const Canvas& AcquireScreen() {
  Acquires++;
  if (Held) Misuses++;
  Held = true;
  return Screen;
}

void ReleaseScreen() {
  Releases++;
  if (!Held) Misuses++;
  Held = false;
}
