#pragma once
// The full board that the picture benchmarks draw, and our own drawing of it
// into the in-memory screen. Kept in a file of its own because the board
// drawing header clashes with <math.h>, which SDL's headers pull in.

// Every cell marked: a cross where column + row is even, an ellipse elsewhere,
// so 200 of each.
void FillFullBoard();
// Black in-memory screen and current position (0, 0).
void ClearOurScreen();
// DrawBoard into the in-memory screen (MemoryScreen()).
void DrawOurBoard();
