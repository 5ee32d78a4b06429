// The BGI drawing calls: each takes the screen from the window backend, draws
// into it in white and hands it back.
#include <algorithm>

#include "drawing_state.h"
#include "graph.h"
#include "screen.h"

namespace {

// The current position is kept in 32 bits, so LineRel never wraps at 16 bits.
// Clamping it far beyond any canvas keeps endless relative moves from
// overflowing without changing anything drawn in practice.
constexpr int32_t PositionLimit = int32_t{1} << 30;
int32_t CurrentX = 0;
int32_t CurrentY = 0;

int32_t ClampPosition(int32_t value) { return std::clamp(value, -PositionLimit, PositionLimit); }

}  // namespace

void ResetDrawingState() { CurrentX = CurrentY = 0; }

void MoveTo(int16_t x, int16_t y) {
  // Draws nothing, but still goes through the screen so that a missing window
  // is reported by the first drawing call of any kind.
  AcquireScreen();
  CurrentX = x;
  CurrentY = y;
  ReleaseScreen();
}

void LineRel(int16_t dx, int16_t dy) {
  const Canvas& screen = AcquireScreen();
  const int32_t endX = CurrentX + dx;  // |CurrentX| <= 2^30: cannot overflow
  const int32_t endY = CurrentY + dy;
  RasterLine(screen, CurrentX, CurrentY, endX, endY, ColourWhite);
  CurrentX = ClampPosition(endX);
  CurrentY = ClampPosition(endY);
  ReleaseScreen();
}

void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  const Canvas& screen = AcquireScreen();
  RasterRectangle(screen, x1, y1, x2, y2, ColourWhite);
  ReleaseScreen();
}

void Ellipse(int16_t x, int16_t y, int16_t startAngle, int16_t endAngle, int16_t xRadius,
             int16_t yRadius) {
  const Canvas& screen = AcquireScreen();
  RasterEllipse(screen, x, y, startAngle, endAngle, xRadius, yRadius, ColourWhite);
  ReleaseScreen();
}
