// The full board drawn as the program draws it: through the game's side of a
// real window (window_graph.cpp), each drawing call holding the window's
// frame under its lock, over a stand-in window that shows nothing.
// Beside draw_board_bench's in-memory screen, this shows what the lock costs.
// Nobody shows the frame here, so the window is woken only once.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "board.h"
#include "board_drawing.h"
#include "graph.h"
#include "window_backend.h"

namespace {

void DrawFullBoardThroughFrameLock(benchmark::State& state) {
  InitGraph(0, 0, "");
  for (int16_t i = 1; i <= BoardSize; i++)
    for (int16_t j = 1; j <= BoardSize; j++) Board[i][j] = (i + j) % 2 == 0 ? CellPlayer : CellComputer;
  for (auto _ : state) {
    DrawBoard();
    LeftButtonDown();  // the game polls after each picture
    benchmark::ClobberMemory();
  }
}
BENCHMARK(DrawFullBoardThroughFrameLock);

}  // namespace

bool OpenWindow() { return true; }
void WakeWindow() {}
void EndProgramAtOnce(int status) { _Exit(status); }

BENCHMARK_MAIN();
