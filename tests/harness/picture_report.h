#pragma once
// What a window test says when the window shows another picture than the one
// it expects: the actual, the expected and a difference image written as PNG
// files, and a message with their paths, how many pixels differ, the box that
// holds them all and the colours of the first few.
#include <string>

#include "window_driver.h"

// Empty when the two pictures are the same size and alike in every pixel.
// Otherwise writes <folder>/<name>.actual.png, .expected.png and .diff.png
// (differing pixels red, the rest of the actual picture dimmed) and returns
// the message. `name` should tell apart the copies of a test (X, Wayland,
// Wine), so that one run's images do not overwrite another's.
std::string PictureDifference(const std::string& folder, const std::string& name, const RgbImage& actual,
                              const RgbImage& expected);

// Writes the picture as an 8-bit RGB PNG file; false when it cannot.
bool WritePng(const std::string& path, const RgbImage& image);
