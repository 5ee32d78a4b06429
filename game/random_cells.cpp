#include "random_cells.h"

#include "board.h"

namespace {

uint64_t RandomState = 0;

// PCG32 (XSH RR): small, fast and of good statistical quality.
uint32_t NextRandom() {
  const uint64_t old = RandomState;
  RandomState = old * 6364136223846793005ULL + 1442695040888963407ULL;
  const uint32_t xorShifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  const uint32_t rotation = uint32_t(old >> 59u);
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

}  // namespace

void SeedRandom(uint32_t seed) {
  RandomState = 0;
  NextRandom();
  RandomState += seed;
  NextRandom();
}

int16_t RandomCellIndex() {
  // Draws in the top sliver that does not divide evenly are thrown back, so
  // that every cell index has exactly the same chance.
  constexpr uint32_t Range = uint32_t(BoardSize);
  constexpr uint32_t Limit = UINT32_MAX - UINT32_MAX % Range;
  uint32_t draw;
  do draw = NextRandom(); while (draw >= Limit);
  return int16_t(draw % Range);
}
