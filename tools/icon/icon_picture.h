#pragma once
// The icon drawn at one size: as pixels with the game's own rasteriser, and
// as scalable vector shapes of the same geometry.
#include <cstdint>
#include <string>

#include "icon_layout.h"
#include "indexed_image.h"

IndexedImage DrawIcon(const IconLayout& layout);
// An SVG document whose user units are the layout's pixels.
std::string IconSvg(const IconLayout& layout);
