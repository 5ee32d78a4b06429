#pragma once
// The system's millisecond tick count under a name of our own. windows.h
// declares GetTickCount as a C function returning DWORD, which cannot share a
// translation unit with graph.h's GetTickCount: only system_tick_count.cpp
// includes windows.h, and tick_count.cpp includes graph.h.
#include <cstdint>

uint32_t SystemTickCount();
