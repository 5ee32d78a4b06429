/*
 * Compares the frame with the shown copy row by row, copies across just the span that differs, and
 * merges consecutive changed rows into one bounding rectangle.
 */
#include "picture_changes.h"

#include <algorithm>
#include <cstring>

namespace {

// The first and one past the last index at which two rows differ, given that
// they do.
void DifferingSpan(const uint8_t* a, const uint8_t* b, int32_t& first, int32_t& end) {
  // Neither scan checks a bound: the differing pixel that memcmp found stops both.
  first = 0;
  while (a[first] == b[first]) ++first;
  end = ScreenWidth;
  while (a[end - 1] == b[end - 1]) --end;
}

}  // namespace

PictureChanges CopyChanges(const uint8_t* frame, uint8_t* shown) {
  PictureChanges changes;
  bool inBand = false;  // the row above changed too
  for (int32_t y = 0; y < ScreenHeight; ++y) {
    const uint8_t* row = frame + size_t(y) * ScreenWidth;
    uint8_t* shownRow = shown + size_t(y) * ScreenWidth;
    if (memcmp(row, shownRow, ScreenWidth) == 0) {
      inBand = false;
      continue;
    }
    int32_t first, end;
    DifferingSpan(row, shownRow, first, end);
    memcpy(shownRow + first, row + first, size_t(end - first));
    if (!inBand && changes.count < PictureChanges::MaxAreas) {
      changes.areas[changes.count++] = PictureArea{first, y, end, y + 1};
    } else {
      // A band exists here: inBand follows a stored one, and a full list has eight. Columns 3-5 in
      // row 10, then 4-9 in row 11, give {3, 10, 10, 12}.
      PictureArea& band = changes.areas[changes.count - 1];
      band.left = std::min(band.left, first);
      band.right = std::max(band.right, end);
      band.bottom = y + 1;
    }
    inBand = true;
  }
  return changes;
}
