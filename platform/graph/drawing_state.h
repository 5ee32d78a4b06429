#pragma once
// The state the BGI drawing calls keep between calls: the current position.

// Puts the current position back at (0, 0), as a newly opened window has it.
void ResetDrawingState();
