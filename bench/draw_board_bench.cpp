// How long one DrawBoard takes: the first picture of a game, and a full board.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "board.h"
#include "board_drawing.h"
#include "memory_screen.h"

namespace {

void FillBoard(bool full) {
  for (int16_t i = 1; i <= BoardSize; i++)
    for (int16_t j = 1; j <= BoardSize; j++)
      Board[i][j] = full ? ((i + j) % 2 == 0 ? CellPlayer : CellComputer) : CellEmpty;
  if (!full) Board[10][10] = CellComputer;
}

void DrawFirstPicture(benchmark::State& state) {
  ResetMemoryScreen();
  FillBoard(false);
  for (auto _ : state) {
    DrawBoard();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(DrawFirstPicture);

void DrawFullBoard(benchmark::State& state) {  // 200 crosses and 200 ellipses
  ResetMemoryScreen();
  FillBoard(true);
  for (auto _ : state) {
    DrawBoard();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(DrawFullBoard);

// The machine's floor for that picture: one byte store to each pixel that a
// full board shows white, cell by cell in DrawBoard's order, and nothing else
// (no drawing logic, no pixel drawn twice, where DrawBoard draws every
// shared cell edge twice).
void StoreFullBoardPixelsOnly(benchmark::State& state) {
  ResetMemoryScreen();
  FillBoard(true);
  DrawBoard();
  uint8_t* const pixels = MemoryScreen().pixels;
  std::vector<int32_t> white;
  for (int column = 0; column < BoardSize; column++)
    for (int row = 0; row < BoardSize; row++)
      for (int y = row * CellHeight; y < (row + 1) * CellHeight + (row == BoardSize - 1); y++)
        for (int x = column * CellWidth; x < (column + 1) * CellWidth + (column == BoardSize - 1); x++)
          if (x < ScreenWidth && y < ScreenHeight && pixels[y * ScreenWidth + x] == ColourWhite)
            white.push_back(y * ScreenWidth + x);
  for (auto _ : state) {
    for (const int32_t at : white) pixels[at] = ColourWhite;
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] = double(white.size());
}
BENCHMARK(StoreFullBoardPixelsOnly);

}  // namespace

BENCHMARK_MAIN();
