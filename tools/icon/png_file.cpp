/*
 * Turns palette indices into the writer's samples, either as they are with the palette beside them
 * or looked up as full colours, and leaves the encoding to the writer.
 */
#include "png_file.h"

#include "ega_palette.h"
#include "png_writer.h"

std::vector<uint8_t> EncodePng(const IndexedImage& image, PngColours colours) {
  PngImage png;
  png.width = image.width;
  png.height = image.height;
  if (colours == PngColours::Indexed) {
    png.colourType = PngColourType::Indexed;
    png.samples = image.pixels;
    for (const EgaColour& colour : EgaColours) png.palette.insert(png.palette.end(), {colour.r, colour.g, colour.b});
  } else {
    png.colourType = PngColourType::Rgba;
    png.samples.reserve(image.pixels.size() * 4);
    for (const uint8_t index : image.pixels) {
      // The mask keeps the lookup within 16 entries, so 17 would read entry 1.
      const EgaColour& colour = EgaColours[index & 15];
      png.samples.insert(png.samples.end(), {colour.r, colour.g, colour.b, 0xFF});
    }
  }
  return EncodePng(png);
}
