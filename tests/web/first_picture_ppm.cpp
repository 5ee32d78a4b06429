// Writes the first picture of a game, as DrawBoard draws it with the shared
// rasteriser and the 16 colours, as a binary PPM file: what the web page's
// board must show, pixel for pixel. Given a second file, writes there the
// board with a cross in every cell: each cell of it is that cell's exact
// cross, as a move shows it.
#include <cstdio>

#include "board.h"
#include "board_drawing.h"
#include "ega_palette.h"
#include "first_picture.h"
#include "memory_screen.h"

namespace {

bool WritePpm(const char* path) {
  const Canvas& screen = MemoryScreen();
  FILE* file = fopen(path, "wb");
  if (file == nullptr) {
    perror(path);
    return false;
  }
  fprintf(file, "P6\n%d %d\n255\n", int(screen.width), int(screen.height));
  for (int k = 0; k < screen.width * screen.height; ++k) {
    const EgaColour& colour = EgaColours[screen.pixels[k] & 15];
    const unsigned char rgb[3] = {colour.r, colour.g, colour.b};
    fwrite(rgb, 1, 3, file);
  }
  if (fclose(file) != 0) {
    perror(path);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    fprintf(stderr, "usage: first_picture_ppm FILE [CROSSES_FILE]\n");
    return 2;
  }
  ExpectedFirstPicture();  // leaves the picture on the memory screen
  if (!WritePpm(argv[1])) return 1;
  if (argc == 3) {
    for (int16_t i = 1; i <= BoardSize; i++)
      for (int16_t j = 1; j <= BoardSize; j++) Board[i][j] = CellPlayer;
    ResetMemoryScreen();
    DrawBoard();
    if (!WritePpm(argv[2])) return 1;
  }
  return 0;
}
