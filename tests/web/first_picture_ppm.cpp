// Writes the first picture of a game, as DrawBoard draws it with the shared
// rasteriser and the 16 colours, as a binary PPM file: what the web page's
// canvas must show, pixel for pixel.
#include <cstdio>

#include "ega_palette.h"
#include "first_picture.h"
#include "memory_screen.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: first_picture_ppm FILE\n");
    return 2;
  }
  ExpectedFirstPicture();  // leaves the picture on the memory screen
  const Canvas& screen = MemoryScreen();
  FILE* file = fopen(argv[1], "wb");
  if (file == nullptr) {
    perror(argv[1]);
    return 1;
  }
  fprintf(file, "P6\n%d %d\n255\n", int(screen.width), int(screen.height));
  for (int k = 0; k < screen.width * screen.height; ++k) {
    const EgaColour& colour = EgaColours[screen.pixels[k] & 15];
    const unsigned char rgb[3] = {colour.r, colour.g, colour.b};
    fwrite(rgb, 1, 3, file);
  }
  if (fclose(file) != 0) {
    perror(argv[1]);
    return 1;
  }
  return 0;
}
