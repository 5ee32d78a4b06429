/*
 * Sets the global Board to a lone CellComputer at (10, 10), has DrawBoard paint it on the memory
 * screen and returns which pixels came out white. Board and screen keep that state afterwards.
 */
#include "first_picture.h"

#include <cstddef>

#include "board.h"
#include "board_drawing.h"
#include "memory_screen.h"

std::vector<bool> ExpectedFirstPicture() {
  for (int16_t i = 1; i <= BoardSize; i++)
    for (int16_t j = 1; j <= BoardSize; j++) Board[i][j] = CellEmpty;
  Board[10][10] = CellComputer;
  ResetMemoryScreen();
  DrawBoard();
  const Canvas& screen = MemoryScreen();
  std::vector<bool> white(std::size_t(screen.width) * std::size_t(screen.height));
  for (std::size_t k = 0; k < white.size(); k++) white[k] = screen.pixels[k] == ColourWhite;
  return white;
}
