// One whole game through PlayGame against the scripted window, to be run under
// a memory checker: the person clicks cell after cell, row by row, until a
// five ends the game, then types the key that the end waits for.
// Exit status: PlayGame's, or 2 when the game did not run to a proper end.
#include <cstdint>
#include <cstdio>

#include "board.h"
#include "five_in_a_row.h"
#include "game_loop.h"
#include "scripted_platform.h"

namespace {

constexpr uint32_t Tick = 20240;  // the computer's seed

int Fail(const char* why) {
  fprintf(stderr, "scripted game: %s\n", why);
  return 2;
}

}  // namespace

int main() {
  ResetScript(Tick);
  for (int16_t row = 1; row <= BoardSize; row++)
    for (int16_t column = 1; column <= BoardSize; column++) ScriptClickCell(column, row);
  ScriptType(' ');

  int status = 0;
  try {
    status = PlayGame();
  } catch (const ScriptExhausted&) {
    return Fail("the script ran out before the game ended");
  }
  if (status != 0) return status;
  // Without Esc only a five ends the game; the end must have taken the last key.
  if (!CheckWin()) return Fail("the game ended without five in a row");
  if (!ScriptFinished()) return Fail("the end did not wait for the final key");
  return 0;
}
