#pragma once
// The game's icon for its window, drawn at build time by tools/icon with the
// game's own rasteriser (the same picture as the icon files installed for
// the desktop's menu), in the game's 16 colours.
#include <cstdint>

extern const int32_t WindowIconSize;     // pixels a side
extern const uint8_t WindowIconIndices[];  // row-major, EgaColours indices
