#pragma once
// Where the 640 x 480 picture stands in a window that may be larger: enlarged
// by a whole factor, centred on black. Shared by the window backends, so that
// every platform grows the picture and maps the cursor back the same way.
#include <cstddef>
#include <cstdint>

#include "picture_changes.h"

struct PictureScaling {
  int32_t factor = 1;  // each picture pixel is a factor x factor square
  int32_t left = 0;    // window pixel of the picture's top-left corner
  int32_t top = 0;
  bool operator==(const PictureScaling& other) const {
    return factor == other.factor && left == other.left && top == other.top;
  }
  bool operator!=(const PictureScaling& other) const { return !(*this == other); }
};

// The largest whole factor that fits the window (never less than 1), centred;
// a window smaller than the picture shows its top-left part.
PictureScaling ScalingForWindow(int32_t width, int32_t height);

// The picture pixel under window pixel (windowX, windowY): floor((x - left) /
// factor), and likewise y, so a window pixel left of or above the picture
// gives a negative picture pixel, never 0.
void PicturePixelAt(const PictureScaling& scaling, int32_t windowX, int32_t windowY, int32_t& x, int32_t& y);

// Draws an area of the 640 x 480 picture of colour indices into a 32-bit
// target with each pixel a factor x factor square (nearest neighbour, so
// every line stays sharp) at the scaling's place. colours[i] is the target's
// value for index i (only the low four bits of an index count); pitch counts
// target pixels from one row to the next. The target holds the area enlarged
// there (WindowAreaOf).
void EnlargePicture(const uint8_t* picture, uint32_t* target, size_t pitch, const PictureScaling& scaling,
                    const uint32_t colours[16], const PictureArea& area = WholePicture);

// Where an area of the picture stands in the window, in window pixels (right
// and bottom exclusive).
PictureArea WindowAreaOf(const PictureScaling& scaling, const PictureArea& area);

// The part of the picture that a window of this size shows whole: all of it,
// unless the window is smaller than the picture.
PictureArea ShownPart(const PictureScaling& scaling, int32_t windowWidth, int32_t windowHeight);
