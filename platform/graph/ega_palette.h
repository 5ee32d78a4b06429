#pragma once
// The 16 colours that the picture's indices stand for on every platform.
#include <cstdint>

struct EgaColour {
  uint8_t r, g, b;
};

// 0 black ... 7 light grey, 8 dark grey ... 15 white.
constexpr EgaColour EgaColours[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},   {0, 170, 170}, {170, 0, 0},    {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},  {85, 85, 255}, {85, 255, 85},  {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};
