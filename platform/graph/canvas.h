#pragma once
// A block of 8-bit palette-indexed pixels and the rasteriser that draws into it.
// Pure code: no window, no threads. Every routine clips per pixel to the canvas,
// so any 32-bit coordinate is safe.
#include <cstdint>

constexpr int32_t ScreenWidth = 640;
constexpr int32_t ScreenHeight = 480;
constexpr uint8_t ColourBlack = 0;
constexpr uint8_t ColourWhite = 15;

struct Canvas {
  uint8_t* pixels;   // row-major, width * height bytes
  int32_t width;
  int32_t height;
  int32_t originX;   // canvas pixel of drawing coordinate (0, 0): lets a test draw
  int32_t originY;   // a figure unclipped into a larger scratch canvas
};

// Every drawn pixel is set to the colour. Coordinates are drawing coordinates;
// a figure partly outside the canvas draws exactly the pixels of it that the
// same figure draws inside, whatever its size.

// Both end points are drawn, one pixel per step along the longer axis: the
// ideal line rounded, halves away from the end with the smaller coordinate on
// that axis, so a line is the same whichever end it starts from.
void RasterLine(const Canvas& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t colour);
// Outline with corners (x1, y1) and (x2, y2), edges inclusive, in any corner order.
void RasterRectangle(const Canvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour);
// Arc of the ellipse centred at (x, y) with the given radii, from startAngle to
// endAngle in degrees (counter-clockwise, y up); a span of 360 or more is the
// whole outline, which reaches x +- xRadius and y +- yRadius exactly, is closed
// (8-connected) and symmetric about both axes. A zero radius gives a line or a
// point. Radii count by their absolute value, limited to 65536.
// Otherwise the arc is the outline pixels whose parametric angle
// atan2(-(py - y) / yRadius, (px - x) / xRadius) lies in [startAngle, endAngle]
// taken modulo 360 (end below start wraps through 0); a zero radius counts as 1
// there, and the centre pixel of a point as angle 0.
void RasterEllipse(const Canvas& canvas, int32_t x, int32_t y, int32_t startAngle, int32_t endAngle,
                   int32_t xRadius, int32_t yRadius, uint8_t colour);
