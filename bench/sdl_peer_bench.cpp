// Our full-board picture against the same picture drawn by SDL2's own software
// renderer onto a plain 640 x 480 SDL surface, in one run so that both see the
// same machine: a measuring tool beside the product, not part of it.
//
// The peer draws what DrawBoard draws, in the same order: for each of the 400
// cells its mark, then its frame. A cross is SDL_RenderDrawLine four times
// (the same strokes); a frame is SDL_RenderDrawRect with a 33 x 25 box, since
// SDL's w and h count pixels and our Rectangle includes both corner edges.
// An ellipse is SDL_RenderDrawPoints of the 15 x 11 outline at the cell's
// centre. Its points are worked out once for every ellipse of the board before
// timing starts, as a program that keeps its figures as point lists would do,
// so the peer pays only for drawing them; they come from our own rasteriser,
// so both draw the very same ellipse pixels. Each frame ends with
// SDL_RenderFlush, so nothing is left queued when the clock stops.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board.h"
#include "canvas.h"
#include "full_board.h"
#include "memory_screen.h"

namespace {

constexpr int EllipseXRadius = CellWidth / 2 - 1;
constexpr int EllipseYRadius = CellHeight / 2 - 1;

// The outline pixels of one ellipse, relative to its cell's top-left corner.
std::vector<SDL_Point> EllipseOutline() {
  static uint8_t cell[CellWidth * CellHeight];
  const Canvas scratch{cell, CellWidth, CellHeight, 0, 0};
  RasterEllipse(scratch, CellWidth / 2, CellHeight / 2, 0, 360, EllipseXRadius, EllipseYRadius, ColourWhite);
  std::vector<SDL_Point> points;
  for (int y = 0; y < CellHeight; y++)
    for (int x = 0; x < CellWidth; x++)
      if (cell[y * CellWidth + x] != ColourBlack) points.push_back(SDL_Point{x, y});
  return points;
}

// Every ellipse of the board as absolute points, one run per computer's cell
// in drawing order.
struct EllipsePoints {
  std::vector<SDL_Point> points;
  int perEllipse = 0;
};

EllipsePoints BoardEllipses() {
  const std::vector<SDL_Point> outline = EllipseOutline();
  EllipsePoints all;
  all.perEllipse = int(outline.size());
  for (int16_t i = 1; i <= BoardSize; i++)
    for (int16_t j = 1; j <= BoardSize; j++) {
      if (Board[i][j] != CellComputer) continue;
      for (const SDL_Point& p : outline)
        all.points.push_back(SDL_Point{p.x + (i - 1) * CellWidth, p.y + (j - 1) * CellHeight});
    }
  return all;
}

void DrawPeerBoard(SDL_Renderer* renderer, const EllipsePoints& ellipses) {
  const SDL_Point* nextEllipse = ellipses.points.data();
  for (int16_t i = 1; i <= BoardSize; i++) {
    for (int16_t j = 1; j <= BoardSize; j++) {
      const int left = (i - 1) * CellWidth, top = (j - 1) * CellHeight;
      const int right = i * CellWidth, bottom = j * CellHeight;
      if (Board[i][j] == CellPlayer) {
        SDL_RenderDrawLine(renderer, left, top, left + CellWidth, top + CellHeight);
        SDL_RenderDrawLine(renderer, right, top, right - CellWidth, top + CellHeight);
        SDL_RenderDrawLine(renderer, left + 1, top + 1, left + 1 + CellWidth, top + 1 + CellHeight);
        SDL_RenderDrawLine(renderer, right + 1, top + 1, right + 1 - CellWidth, top + 1 + CellHeight);
      }
      if (Board[i][j] == CellComputer) {
        SDL_RenderDrawPoints(renderer, nextEllipse, ellipses.perEllipse);
        nextEllipse += ellipses.perEllipse;
      }
      const SDL_Rect frame{left, top, right - left + 1, bottom - top + 1};
      SDL_RenderDrawRect(renderer, &frame);
    }
  }
  SDL_RenderFlush(renderer);
}

[[noreturn]] void Fail(const char* what) {
  fprintf(stderr, "%s: %s\n", what, SDL_GetError());
  exit(1);
}

// The peer's surface: 8-bit with our 16-colour palette (white is index 15, as
// in our frame), or 32-bit XRGB as a window surface usually is.
SDL_Surface* PeerSurface(int bitsPerPixel) {
  SDL_Surface* surface =
      bitsPerPixel == 8
          ? SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 8, SDL_PIXELFORMAT_INDEX8)
          : SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
  if (surface == nullptr) Fail("SDL_CreateRGBSurfaceWithFormat");
  if (bitsPerPixel == 8) {
    SDL_Color colours[256];
    for (int k = 0; k < 256; k++) {
      const Uint8 level = k % 16 == ColourWhite ? 255 : 0;  // every other index black
      colours[k] = SDL_Color{level, level, level, 255};
    }
    if (SDL_SetPaletteColors(surface->format->palette, colours, 0, 256) != 0) Fail("SDL_SetPaletteColors");
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  return surface;
}

// Pixels where the peer's picture and ours disagree on white. Frames and
// ellipses match exactly; the cross strokes pass exactly half-way between two
// pixels at some steps, and SDL's line rounds those ties the other way from
// ours (a one-pixel shift, the same number of pixels).
int64_t PixelsDiffering(SDL_Surface* surface) {
  ClearOurScreen();
  DrawOurBoard();
  const Canvas& ours = MemoryScreen();
  const Uint32 white = SDL_MapRGB(surface->format, 255, 255, 255);
  int64_t differing = 0;
  SDL_LockSurface(surface);
  for (int y = 0; y < ScreenHeight; y++) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < ScreenWidth; x++) {
      const Uint32 pixel =
          surface->format->BytesPerPixel == 1 ? row[x] : reinterpret_cast<const Uint32*>(row)[x];
      const bool peerWhite = pixel == white;
      const bool ourWhite = ours.pixels[y * ScreenWidth + x] == ColourWhite;
      if (peerWhite != ourWhite) differing++;
    }
  }
  SDL_UnlockSurface(surface);
  return differing;
}

void PeerFullBoard(benchmark::State& state, int bitsPerPixel) {
  FillFullBoard();
  SDL_Surface* surface = PeerSurface(bitsPerPixel);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) Fail("SDL_CreateSoftwareRenderer");
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
  const EllipsePoints ellipses = BoardEllipses();
  for (auto _ : state) {
    DrawPeerBoard(renderer, ellipses);
    benchmark::ClobberMemory();
  }
  state.counters["pixels_differing"] = double(PixelsDiffering(surface));
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

void SdlSoftware8Bit(benchmark::State& state) { PeerFullBoard(state, 8); }
BENCHMARK(SdlSoftware8Bit);

void SdlSoftware32Bit(benchmark::State& state) { PeerFullBoard(state, 32); }
BENCHMARK(SdlSoftware32Bit);

// Ours, measured in the same process as the peers: DrawBoard into the
// in-memory screen, as draw_board_bench measures it.
void OursFullBoard(benchmark::State& state) {
  FillFullBoard();
  ClearOurScreen();
  for (auto _ : state) {
    DrawOurBoard();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(OursFullBoard);

}  // namespace

BENCHMARK_MAIN();
