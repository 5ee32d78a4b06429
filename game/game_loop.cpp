/*
 * Runs one game from setup to result line. PlayGame calls InitGame once, repeats PlayTurn until it
 * returns true, then passes on EndGame's status. Turns leave their results in Board, Winner and
 * LastKey.
 */
#include "game_loop.h"

#include <cstdio>

#include "board.h"
#include "board_drawing.h"
#include "console.h"
#include "five_in_a_row.h"
#include "graph.h"
#include "moves.h"
#include "random_cells.h"

uint8_t LastKey = 0;

namespace {

bool BoardHasEmptyCell() {
  for (int16_t i = 1; i <= BoardSize; i++)
    for (int16_t j = 1; j <= BoardSize; j++)
      if (Board[i][j] == CellEmpty) return true;
  return false;
}

}  // namespace

void InitGame() {
  InitGraph(GraphDriver16Colours, GraphMode640x480, "");
  InitMouse();
  for (int16_t i = 1; i <= BoardSize; i++)
    for (int16_t j = 1; j <= BoardSize; j++) Board[i][j] = CellEmpty;
  Board[10][10] = CellComputer;
  SeedRandom(GetTickCount());
  DrawBoard();
}

bool PlayTurn() {
  // With no empty cell no press can finish the person's move: the game ends
  // as if Esc had been read, rather than waiting for ever.
  if (!BoardHasEmptyCell()) return true;
  // Esc read here ends the game only after this turn's moves; with no key waiting, LastKey keeps
  // its value.
  if (KeyWaiting()) LastKey = ReadKeyChar();
  while (!LeftButtonDown()) {
  }
  PlayerMove();
  DrawBoard();
  while (LeftButtonDown()) {
  }
  if (!CheckWin()) {
    ComputerMove();
    DrawBoard();
  }
  if (LastKey == KeyEscape) return true;
  // Scans again, since the computer's mark may have made five; a line the person just made is
  // found again.
  return CheckWin();
}

int EndGame() {
  // Room for any int16_t: "-32768" takes seven bytes with its terminator.
  char number[8];
  snprintf(number, sizeof number, "%d", Winner);
  const char* const parts[] = {number, " VOITTI!", LineEnd};
  for (const char* part : parts) {
    if (const int error = WriteStandardOutput(part)) {
      ReportRuntimeError(error);
      return error;
    }
  }
  ReadKeyChar();
  return 0;
}

int PlayGame() {
  InitGame();
  while (!PlayTurn()) {
  }
  return EndGame();
}
