// A stand-in for the game that opens the real window, draws the first picture
// of a game and then does what a test asks, one command per line on standard
// input, answering one line on standard output:
//   down?                  LeftButtonDown, 1 or 0
//   mouse                  ReadMouseState: "x y buttons"
//   key?                   KeyWaiting, 1 or 0
//   keys N                 N characters from ReadKeyChar, as numbers
//   line X Y DX DY         MoveTo(X, Y), LineRel(DX, DY)
//   rect X1 Y1 X2 Y2       Rectangle
//   ellipse X Y S E RX RY  Ellipse
//   dump PATH              the screen's 640 x 480 colour indices into a file
//   poll                   polls LeftButtonDown without end, as the game waits
//   quit                   returns from main
// Drawing and dump answer "ok". After start-up it writes "ready". Between
// commands it waits as the game waits for the person: looking at its window
// (KeyWaiting), so that what it drew shows, as the game's polls show it.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "board.h"
#include "board_drawing.h"
#include "console.h"
#include "graph.h"
#include "screen.h"

namespace {

void Answer(const char* format, ...) {
  char line[2048];
  va_list arguments;
  va_start(arguments, format);
  const int length = vsnprintf(line, sizeof line - 1, format, arguments);
  va_end(arguments);
  if (length < 0) return;
  size_t size = size_t(length) < sizeof line - 1 ? size_t(length) : sizeof line - 2;
  line[size++] = '\n';
  (void)!write(STDOUT_FILENO, line, size);
}

void DumpScreen(const char* path) {
  const Canvas& screen = AcquireScreen();
  const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  bool written = false;
  if (file >= 0) {
    const size_t size = size_t(screen.width) * size_t(screen.height);
    written = write(file, screen.pixels, size) == ssize_t(size);
    close(file);
  }
  ReleaseScreen();
  Answer(written ? "ok" : "dump failed");
}

void ReadKeys(int count) {
  char line[1024] = "";
  size_t used = 0;
  for (int i = 0; i < count && used + 5 < sizeof line; ++i) {
    used += size_t(snprintf(line + used, sizeof line - used, i == 0 ? "%d" : " %d", ReadKeyChar()));
  }
  Answer("%s", line);
}

// The next command line, without its line end; false at the end of input.
bool NextCommand(char* command, size_t size) {
  size_t used = 0;
  for (;;) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 2) == 0) {
      KeyWaiting();  // a look at the window
      continue;
    }
    char c;
    if (read(STDIN_FILENO, &c, 1) != 1) return false;
    if (c == '\n') break;
    if (used + 1 < size) command[used++] = c;
  }
  command[used] = '\0';
  return true;
}

void StartGamePicture() {
  for (int16_t i = 1; i <= BoardSize; ++i) {
    for (int16_t j = 1; j <= BoardSize; ++j) Board[i][j] = CellEmpty;
  }
  Board[10][10] = CellComputer;
  DrawBoard();
}

}  // namespace


int main() {
  PrepareConsole();
  InitGraph(GraphDriver16Colours, GraphMode640x480, "");
  InitMouse();
  StartGamePicture();
  Answer("ready");

  char command[1024];
  while (NextCommand(command, sizeof command)) {
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    char path[900];
    if (strcmp(command, "down?") == 0) {
      Answer("%d", LeftButtonDown() ? 1 : 0);
    } else if (strcmp(command, "mouse") == 0) {
      int32_t x = 0, y = 0, buttons = 0;
      ReadMouseState(x, y, buttons);
      Answer("%d %d %d", int(x), int(y), int(buttons));
    } else if (strcmp(command, "key?") == 0) {
      Answer("%d", KeyWaiting() ? 1 : 0);
    } else if (sscanf(command, "keys %d", &a) == 1) {
      ReadKeys(a);
    } else if (sscanf(command, "line %d %d %d %d", &a, &b, &c, &d) == 4) {
      MoveTo(int16_t(a), int16_t(b));
      LineRel(int16_t(c), int16_t(d));
      Answer("ok");
    } else if (sscanf(command, "rect %d %d %d %d", &a, &b, &c, &d) == 4) {
      Rectangle(int16_t(a), int16_t(b), int16_t(c), int16_t(d));
      Answer("ok");
    } else if (sscanf(command, "ellipse %d %d %d %d %d %d", &a, &b, &c, &d, &e, &f) == 6) {
      Ellipse(int16_t(a), int16_t(b), int16_t(c), int16_t(d), int16_t(e), int16_t(f));
      Answer("ok");
    } else if (sscanf(command, "dump %899s", path) == 1) {
      DumpScreen(path);
    } else if (strcmp(command, "poll") == 0) {
      Answer("polling");
      for (;;) LeftButtonDown();
    } else if (strcmp(command, "quit") == 0) {
      return 0;
    } else {
      Answer("unknown command");
    }
  }
  return 0;
}
