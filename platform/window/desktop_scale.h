#pragma once
// The whole factor that a window opens at on a scaled desktop, the same rule
// for every window system: the desktop's scale to the nearest whole number,
// a half rounded up (150 % gives 2x, 125 % 1x, 175 % 2x, 250 % 3x), and then
// no more than the screen's work area holds. Between whole factors the
// picture would blur. At 150 %, 1x would be a third smaller than the desktop
// asks for and 2x a third larger: the larger board is the easier to play.
#include <cstdint>

// Dots per inch at a scale of 1x, as every desktop counts them.
constexpr double OneTimesDpi = 96;

// The factor that a scale of dotsPerInch asks for, where 96 is 1x: never
// below 1, nor above 64, also for no scale at all (0) or nonsense.
int32_t FactorForDpi(double dotsPerInch);

// The largest factor, up to `wanted`, at which the picture fits in an area of
// width x height pixels; never below 1 (a screen too small for even that is
// the window's own to refuse).
int32_t FactorThatFits(int32_t wanted, int32_t width, int32_t height);
