// The millisecond tick count: the system's own 32-bit counter since it
// started, which counts time asleep and wraps after about 49.7 days, as the
// game expects. See system_tick_count.h for why it takes a detour.
#include "graph.h"
#include "system_tick_count.h"

uint32_t GetTickCount() { return SystemTickCount(); }
