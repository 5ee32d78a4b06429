#pragma once
// The SDL window at the desktop's scale (desktop_scale.h), every device pixel
// of the picture one of its own colours.
//
// On X the window opens at the factor that the desktop's scale asks for:
// GDK_SCALE where it is set, a whole factor that GTK's windows take too;
// otherwise the Xft.dpi resource (x11_scale.h); no more than the screen's
// work area holds (_NET_WORKAREA, where the window manager sets it).
//
// On Wayland it is a high-DPI window (SDL_WINDOW_ALLOW_HIGHDPI) of the
// picture's size in points, which the compositor then shows at the output's
// scale without enlarging it: SDL gives it that many device pixels for each
// point. SDL 2 keeps the window's surface in points and enlarges it into
// those pixels itself, by nearest neighbour; SDL 3 gives the surface in
// device pixels, where the picture then grows by the whole factor that fits.
// Either way the pointer comes in points.
#include <SDL.h>

#include <cstdint>

// Asks SDL for a window drawn in device pixels. Call before SDL's video
// starts; the window is then created with SDL_WINDOW_ALLOW_HIGHDPI.
void AskForDevicePixels();
// The factor of the picture's size that the window is to open at: on X the
// desktop's scale, on Wayland 1 (the window's points become the output's
// device pixels). Call once SDL's video has started.
int32_t OpeningFactor();

// The window's surface is now width x height pixels (PixelsToDraw).
void NoteSurfaceSize(SDL_Window* window, int width, int height);
// A position (or a size) in the window's points, as pixels of its surface,
// where the picture stands (PictureInWindow).
void PointsToSurfacePixels(int& x, int& y);
