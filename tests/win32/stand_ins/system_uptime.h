#pragma once
// Milliseconds since the system started, from the system's 64-bit counter: a
// clock beside the game's own 32-bit one to check that against.
#include <cstdint>

uint64_t SystemUptimeMilliseconds();
