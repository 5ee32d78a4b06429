/*
 * Fetches the tick count straight from Windows.
 */
#include "system_tick_count.h"

#include "win32_api.h"

// DWORD fits uint32_t exactly, wrap included.
uint32_t SystemTickCount() { return GetTickCount(); }
