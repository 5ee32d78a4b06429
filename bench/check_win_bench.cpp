// How long one CheckWin takes: it scans every cell for both sides each time.
#include <benchmark/benchmark.h>

#include "board.h"
#include "five_in_a_row.h"

namespace {

void EmptyBoard(benchmark::State& state) {
  for (int16_t i = 1; i <= BoardSize; i++)
    for (int16_t j = 1; j <= BoardSize; j++) Board[i][j] = CellEmpty;
  for (auto _ : state) benchmark::DoNotOptimize(CheckWin());
}
BENCHMARK(EmptyBoard);

// Every cell marked, in a pattern whose runs are at most two long: the most
// cells to read, and no five to stop early at.
void FullBoardWithoutFive(benchmark::State& state) {
  for (int16_t i = 1; i <= BoardSize; i++)
    for (int16_t j = 1; j <= BoardSize; j++)
      Board[i][j] = (i + 2 * j) % 4 < 2 ? CellPlayer : CellComputer;
  for (auto _ : state) benchmark::DoNotOptimize(CheckWin());
}
BENCHMARK(FullBoardWithoutFive);

// A full chequered board: every diagonal is a line of twenty.
void FullBoardOfLines(benchmark::State& state) {
  for (int16_t i = 1; i <= BoardSize; i++)
    for (int16_t j = 1; j <= BoardSize; j++)
      Board[i][j] = (i + j) % 2 == 0 ? CellPlayer : CellComputer;
  for (auto _ : state) benchmark::DoNotOptimize(CheckWin());
}
BENCHMARK(FullBoardOfLines);

}  // namespace

BENCHMARK_MAIN();
