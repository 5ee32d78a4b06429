#pragma once
// The picture of the board: a frame round every cell, a cross for each of the
// person's marks and an ellipse for each of the computer's. Only ever adds
// white pixels; the window keeps what earlier calls drew.
#include <cstdint>

// Corners of the cell being drawn, set by DrawBoard before it draws the cell.
// They share their names with the Bessel functions that <math.h> declares, so
// a file that includes this header cannot also include <cmath>.
extern int16_t x1, y1, x2, y2;

// Repaints all cells, column by column, each column from the top: the cell's
// mark (if it holds one), then its frame.
void DrawBoard();
// The person's mark in the cell with corners (left, top) and (right, bottom):
// both diagonals, each again one pixel right and down.
void DrawCross(int16_t left, int16_t top, int16_t right, int16_t bottom);
// The computer's mark: the ellipse that touches the inside of the cell's frame
// at the middle of each side.
void DrawNought(int16_t left, int16_t top, int16_t right, int16_t bottom);
