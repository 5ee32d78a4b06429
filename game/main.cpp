// Five in a row: one person against the computer on a 20 x 20 board.
#include "console.h"
#include "game_loop.h"

int main() {
  PrepareConsole();
  return PlayGame();
}
