#pragma once
// The first picture of a game as DrawBoard draws it, for checking a real
// window against.
#include <vector>

// The grid and the ellipse in the centre cell: for each of the 640 x 480
// pixels, row by row, whether it is white (colour 15); all others are black.
std::vector<bool> ExpectedFirstPicture();
