// The millisecond tick count. A page cannot know how long the system has run,
// so the clock's milliseconds stand in: what the game needs is a seed that
// differs from one game to the next.
#include <emscripten/html5.h>

#include <cstdint>

#include "graph.h"

uint32_t GetTickCount() { return uint32_t(uint64_t(emscripten_date_now())); }
