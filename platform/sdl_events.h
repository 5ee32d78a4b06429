#pragma once
// Mouse and keyboard events of the SDL window, turned into the shared input
// state (input_state.h) that the game polls. Runs on the window's thread.
#include <SDL.h>

#include <cstdint>

// Where the 640 x 480 picture stands in the window: enlarged `factor` times,
// each of its pixels a factor x factor square, with its top-left corner at
// window pixel (left, top).
struct PictureScaling {
  int32_t factor = 1;
  int32_t left = 0;
  int32_t top = 0;
  bool operator==(const PictureScaling& other) const {
    return factor == other.factor && left == other.left && top == other.top;
  }
  bool operator!=(const PictureScaling& other) const { return !(*this == other); }
};

// Handles the event when it is mouse or keyboard input; ignores any other.
// Cursor positions go to the game in picture pixels: window pixel x stands for
// picture pixel floor((x - left) / factor), and likewise y, so the picture
// pixel under the cursor is the one reported, also left of or above the picture.
void TakeInputEvent(const SDL_Event& event, const PictureScaling& scaling);
