#pragma once
// What the window shows, kept as a copy of the frame, and what has changed in
// the frame since: a move changes two cells, but the game repaints the whole
// board, so only a comparison with what was shown tells the few pixels that
// the window system needs to be sent again.
#include <cstdint>

#include "canvas.h"

// A rectangle of picture pixels: left and top inclusive, right and bottom
// exclusive.
struct PictureArea {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool Empty() const { return left >= right || top >= bottom; }
  bool operator==(const PictureArea& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};

constexpr PictureArea WholePicture{0, 0, ScreenWidth, ScreenHeight};

// The part of an area that lies within another; empty when none does.
inline PictureArea Within(const PictureArea& area, const PictureArea& bounds) {
  const PictureArea part{area.left > bounds.left ? area.left : bounds.left,
                         area.top > bounds.top ? area.top : bounds.top,
                         area.right < bounds.right ? area.right : bounds.right,
                         area.bottom < bounds.bottom ? area.bottom : bounds.bottom};
  return part.Empty() ? PictureArea{} : part;
}

// Where the picture changed: bands of neighbouring changed rows, top to
// bottom, each with the columns that changed in it, so that a move's two cells
// are two small areas rather than the large one between them.
struct PictureChanges {
  static constexpr int MaxAreas = 8;  // later bands join the last one
  int count = 0;
  PictureArea areas[MaxAreas];
};

// Brings `shown` (ScreenWidth x ScreenHeight indices) up to date with `frame`
// and returns where they differed: no area when nowhere.
PictureChanges CopyChanges(const uint8_t* frame, uint8_t* shown);
