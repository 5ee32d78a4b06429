#pragma once
// The computer's dice: uniformly distributed cell indices, from a generator
// seeded once per run.
#include <cstdint>

void SeedRandom(uint32_t seed);
// A draw from 0 to BoardSize - 1, each value equally likely.
int16_t RandomCellIndex();
