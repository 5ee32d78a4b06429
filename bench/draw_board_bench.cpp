// How long one DrawBoard takes: the first picture of a game, and a full board.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
