#pragma once
// Pictures a window should show, drawn by the game's own drawing code into a
// screen in memory, in the window's colours.
#include "window_driver.h"

// The first picture of a game: the grid and the ellipse in the centre cell.
RgbImage FirstPictureImage();
// The picture with the person's cross drawn into this cell over what it shows.
RgbImage WithCross(RgbImage picture, int column, int row);
// The picture with each pixel a factor x factor square, as a window shows it
// enlarged.
RgbImage Enlarged(const RgbImage& picture, int factor);
