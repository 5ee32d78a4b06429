// Five in a row: one person against the computer on a 20 x 20 board.
#include <cstdlib>

#include "console.h"
#include "game_loop.h"

int main() {
  PrepareConsole();
  // exit rather than return: the same on a desktop, and in a web page, where
  // the game has given the browser its turn on the way, the only way the page
  // learns the status.
  std::exit(PlayGame());
}
