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

// From now on takes the buttons from the window system's own events for this
// window rather than from SDL's, asks it where the pointer is when SDL puts it
// on the window's edge, and turns off SDL's own pointer grab. That grab is
// taken and let go behind the real input: a press just beside the window after
// a click in it came to the window on its edge, and its release went
// elsewhere, leaving the button held and the next press ignored. False when
// the window is not an X window; SDL's mouse events and its grab are then used.
bool TakePointerFromWindowSystem(SDL_Window* window);
// Lets go of every button held for the game that the window system says is
// up: a release that happened where it could not reach the window.
void DropButtonsReleasedElsewhere();

// Called by the game's poll whenever it finds the left button up. A release
// that is only learnt of when the next press comes is shown to the game
// before that press, however briefly, so it can never take the new press for
// the old one's release.
void NoteGameSawLeftButtonUp();

// Handles the event when it is mouse or keyboard input; ignores any other.
// Cursor positions go to the game in picture pixels: window pixel x stands for
// picture pixel floor((x - left) / factor), and likewise y, so the picture
// pixel under the cursor is the one reported, also left of or above the picture.
void TakeInputEvent(const SDL_Event& event, const PictureScaling& scaling);
