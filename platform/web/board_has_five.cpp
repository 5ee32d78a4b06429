// For the page's own words at the end of a game (game_outcome.js). The program's
// line says 0 both when the computer made five in a row and when Esc ended
// the game; the board tells the two apart.
#include <emscripten/emscripten.h>

#include "five_in_a_row.h"

extern "C" EMSCRIPTEN_KEEPALIVE int BoardHasFive() { return CheckWin() ? 1 : 0; }
