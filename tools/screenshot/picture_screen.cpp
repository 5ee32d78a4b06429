#include "picture_screen.h"

#include "board.h"
#include "board_drawing.h"
#include "screen.h"

namespace {

uint8_t Pixels[ScreenWidth * ScreenHeight];
const Canvas Screen{Pixels, ScreenWidth, ScreenHeight, 0, 0};

}  // namespace

// The drawing calls draw into the one screen, black to begin with.
const Canvas& AcquireScreen() { return Screen; }
void ReleaseScreen() {}

const Canvas& FirstPicture() {
  for (int16_t i = 1; i <= BoardSize; i++)
    for (int16_t j = 1; j <= BoardSize; j++) Board[i][j] = CellEmpty;
  Board[10][10] = CellComputer;
  DrawBoard();
  return Screen;
}
