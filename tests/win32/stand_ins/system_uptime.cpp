/*
 * Passes on the 64-bit GetTickCount64, which does not wrap after 49.7 days as a 32-bit count does.
 */
#include "system_uptime.h"

#include "win32_api.h"

uint64_t SystemUptimeMilliseconds() { return GetTickCount64(); }
