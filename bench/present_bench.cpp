// What a window's present costs after one move, at each whole factor: the
// frame copied out, compared with what the window shows, and the changed
// areas enlarged into a window-sized 32-bit surface; beside it, the frame
// copied out and the whole picture enlarged. Sending the pixels to the
// window system is not in these figures; window_latency measures the whole
// answer from outside.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "board.h"
#include "board_drawing.h"
#include "memory_screen.h"
#include "picture_changes.h"
#include "picture_scaling.h"

namespace {

const uint32_t Colours[16] = {0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
                              0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff};

// Two frames of a game in progress, one move apart: the person's cross at
// (7, 9) and the computer's answer at (15, 4).
struct Frames {
  std::vector<uint8_t> before, after;
  Frames() {
    for (int16_t i = 1; i <= BoardSize; i++)
      for (int16_t j = 1; j <= BoardSize; j++) Board[i][j] = CellEmpty;
    for (int k = 1; k <= 9; k++) {
      Board[(k * 7) % BoardSize + 1][(k * 3) % BoardSize + 1] = CellPlayer;
      Board[(k * 11) % BoardSize + 1][(k * 13) % BoardSize + 1] = CellComputer;
    }
    before = Draw();
    Board[7][9] = CellPlayer;
    Board[15][4] = CellComputer;
    after = Draw();
  }
  static std::vector<uint8_t> Draw() {
    ResetMemoryScreen();
    DrawBoard();
    const uint8_t* pixels = MemoryScreen().pixels;
    return std::vector<uint8_t>(pixels, pixels + size_t(ScreenWidth) * ScreenHeight);
  }
};

struct Surface {
  int32_t width, height;
  PictureScaling scaling;
  std::vector<uint32_t> pixels;
  explicit Surface(int32_t factor)
      : width(ScreenWidth * factor), height(ScreenHeight * factor), scaling(ScalingForWindow(width, height)),
        pixels(size_t(width) * size_t(height)) {}
};

// Each present shows the other frame: a move made, or the same move taken back.
void PresentChangesAfterMove(benchmark::State& state) {
  static const Frames frames;
  Surface surface(int32_t(state.range(0)));
  std::vector<uint8_t> shown = frames.before;
  EnlargePicture(shown.data(), surface.pixels.data(), size_t(surface.width), surface.scaling, Colours);
  bool forward = true;
  for (auto _ : state) {
    // The window compares the frame with what it shows, as drawn.
    const PictureChanges changes = CopyChanges((forward ? frames.after : frames.before).data(), shown.data());
    for (int i = 0; i < changes.count; ++i) {
      EnlargePicture(shown.data(), surface.pixels.data(), size_t(surface.width), surface.scaling, Colours,
                     changes.areas[i]);
    }
    benchmark::DoNotOptimize(surface.pixels.data());
    forward = !forward;
  }
}
BENCHMARK(PresentChangesAfterMove)->DenseRange(1, 4);

void PresentWholeAfterMove(benchmark::State& state) {
  static const Frames frames;
  Surface surface(int32_t(state.range(0)));
  std::vector<uint8_t> copy(frames.before.size());
  bool forward = true;
  for (auto _ : state) {
    memcpy(copy.data(), (forward ? frames.after : frames.before).data(), copy.size());
    EnlargePicture(copy.data(), surface.pixels.data(), size_t(surface.width), surface.scaling, Colours);
    benchmark::DoNotOptimize(surface.pixels.data());
    forward = !forward;
  }
}
BENCHMARK(PresentWholeAfterMove)->DenseRange(1, 4);

}  // namespace

BENCHMARK_MAIN();
