// How quickly the real program answers, seen from outside as a person sees it:
// from the start of its process to its first complete picture, from the
// release of a press to the cross in the window (at its own size and grown to
// 3x, on a quiet machine and with another process keeping a processor busy),
// and the most memory the process held; and what the program costs while it
// waits for a click: its processor time over 10 s and how often its game
// thread wakes, on X and on Wayland (weston). The program runs in a private
// Xvfb and is driven through the X server with the tools of the end-to-end
// tests.
//
// Standard output: one row per figure, tab-separated: what, figure, goal, met.
// Standard error: every sample.
//
// With arguments (window_latency WINE_RUN PREFIX PROGRAM.exe) it measures the
// Windows program under Wine in the same way, through tools/wine-run, and
// reports the start and the answer to a click with no goal: Wine's own start
// and its translation of the window are counted in, and its memory is Wine's.
// Its waiting is judged as the Linux program's; Wine's server, a process of
// its own, is not counted.
//
// Every figure includes the cost of looking, and nothing is subtracted. After a
// release the cross's pixel is read back in a tight loop, one XGetImage round
// trip per read; the round trip's own cost is measured and printed beside the
// figures. While the program starts, the window is looked for once a
// millisecond instead: a tight loop there took the CPU and the X server from
// the starting program and made its start measurably slower on a busy machine.
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "board.h"
#include "canvas.h"
#include "child_process.h"
#include "first_picture.h"
#include "thread_run_time.h"
#include "weston_server.h"
#include "window_driver.h"
#include "xvfb_server.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char Caption[] = "Graph window application";
constexpr int WarmUpStarts = 1;  // not counted: the first start reads the program from disk
constexpr int MeasuredStarts = 11;
constexpr int MeasuredMoves = 30;
constexpr int StartTimeoutMs = 10000;
constexpr int CrossTimeoutMs = 2000;
constexpr int PressHeldMs = 40;    // long enough for the game's poll to see the press
constexpr int SettleMs = 20;       // lets the computer's answer reach the window
constexpr auto StartPollGap = std::chrono::milliseconds(1);
constexpr double StartGoalMs = 150;
constexpr double CrossMedianGoalMs = 1;
constexpr double LoadedCrossMedianGoalMs = 1.5;  // with a processor kept busy
constexpr int WaitingSeconds = 10;
constexpr double WaitingCpuGoalPercent = 1;
constexpr int GrownFactor = 3;  // the window grown to 1920 x 1440
constexpr double MemoryGoalMiB = 40;
const Rgb White{255, 255, 255};

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Largest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

double Smallest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// VmHWM of a running process, in KiB; -1 when it cannot be read.
long PeakResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// Nanoseconds that all threads of a process have spent running so far.
int64_t ProcessRunNs(pid_t pid) {
  int64_t total = 0;
  for (const auto& thread : ThreadRunNs(pid)) total += thread.second;
  return total;
}

// Times the main thread of a process has gone to sleep: each sleep ends in a
// wake-up. Being made to give way to another process (a nonvoluntary switch)
// is no wake-up, and is not counted.
long MainThreadSleeps(pid_t pid) {
  const std::string id = std::to_string(pid);
  std::ifstream status("/proc/" + id + "/task/" + id + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  }
  return 0;
}

struct WaitingFigures {
  double cpuPercent = 0;          // of one core, all the program's threads
  double wakeUpsPerSecond = 0;    // of its game thread
};

// A program that has shown its first picture, left alone while the person
// thinks: once it has settled, what it costs over WaitingSeconds. A program
// that ended meanwhile costs nothing, and waited for nothing: that throws.
WaitingFigures MeasureWaiting(ChildProcess& program) {
  const pid_t pid = program.Pid();
  WaitUntilTheProgramRests(pid, -1, 5000);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const int64_t ranBefore = ProcessRunNs(pid);
  const long sleepsBefore = MainThreadSleeps(pid);
  const Clock::time_point start = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(WaitingSeconds));
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  WaitingFigures figures;
  figures.cpuPercent = double(ProcessRunNs(pid) - ranBefore) / (seconds * 1e9) * 100;
  figures.wakeUpsPerSecond = double(MainThreadSleeps(pid) - sleepsBefore) / seconds;
  if (program.HasEnded()) throw std::runtime_error("the program ended while it was to wait for a click");
  fprintf(stderr, "waiting %.1f s: %.3f %% of a core, the game thread woke %.1f times a second\n", seconds,
          figures.cpuPercent, figures.wakeUpsPerSecond);
  return figures;
}

int PixelsDiffering(const RgbImage& image, const std::vector<bool>& expected) {
  if (image.width != ScreenWidth || image.height != ScreenHeight) return ScreenWidth * ScreenHeight;
  int differing = 0;
  for (size_t k = 0; k < expected.size(); k++) differing += (image.pixels[k] == White) != expected[k];
  return differing;
}

// The picture is complete once the last pixel that DrawBoard adds shows: the
// bottom edge of cell (20, 19) at the window's right edge; each drawing call
// reaches the window whole, so everything drawn before it shows too. The other
// pixels rule out what an unpainted window shows (the server's root pattern).
// In a window grown `factor` times, each picture pixel is a square from
// (factor x, factor y).
bool FirstPictureShows(WindowDriver& window, int factor = 1) {
  if (window.PixelAt(639 * factor, 456 * factor) != White) return false;
  const int white[][2] = {{289, 228}, {319, 228}, {304, 217}, {304, 239}, {0, 0}, {32, 479}};
  const int black[][2] = {{2, 2}, {3, 2}, {2, 3}, {3, 3}, {304, 228}, {630, 470}};
  for (const auto& p : white)
    if (window.PixelAt(p[0] * factor, p[1] * factor) != White) return false;
  for (const auto& p : black)
    if (window.PixelAt(p[0] * factor, p[1] * factor) == White) return false;
  return true;
}

class Session {
 public:
  Session(const std::string& display, const ChildSpec& launch)
      : display_(display), launch_(launch), window_(display) {}

  // Starts the program; returns the milliseconds from the start of its
  // process to its first complete picture, or a negative number on failure.
  // The milliseconds until its window showed go to windowShownMs.
  double Start(double& windowShownMs) {
    WaitUntilNoWindow();
    ChildSpec launch = launch_;
    launch.environment = {{"DISPLAY", display_}};
    launch.unsetEnvironment = {"WAYLAND_DISPLAY"};
    const Clock::time_point started = Clock::now();
    game_ = std::make_unique<ChildProcess>(launch);
    while (!window_.FindWindow(Caption, 0)) {
      if (MillisecondsSince(started) > StartTimeoutMs) return -1;
      std::this_thread::sleep_for(StartPollGap);
    }
    windowShownMs = MillisecondsSince(started);
    while (!FirstPictureShows(window_)) {
      if (MillisecondsSince(started) > StartTimeoutMs) return -1;
      std::this_thread::sleep_for(StartPollGap);
    }
    return MillisecondsSince(started);
  }

  WindowDriver& Window() { return window_; }
  ChildProcess& Game() { return *game_; }

  // Reads the peak memory, then closes the window and waits for the end.
  long End() {
    const long peak = PeakResidentKiB(game_->Pid());
    window_.RequestClose();
    const ChildResult result = game_->Wait(5000);
    if (!result.exited || result.exitStatus != 0) {
      fprintf(stderr, "  the program did not end cleanly: %s\n", Describe(result).c_str());
    }
    game_.reset();
    return peak;
  }

 private:
  // A window of the previous program may still be shown for a moment after
  // that program ended; it must not be taken for the next one's.
  void WaitUntilNoWindow() {
    const Clock::time_point started = Clock::now();
    for (;;) {
      const auto captions = window_.ShownCaptions();
      if (std::find(captions.begin(), captions.end(), Caption) == captions.end()) return;
      if (MillisecondsSince(started) > StartTimeoutMs) throw std::runtime_error("old window stays");
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::string display_;
  ChildSpec launch_;
  WindowDriver window_;
  std::unique_ptr<ChildProcess> game_;
};

struct Cell {
  int column, row;
  int CentreX() const { return (column - 1) * CellWidth + CellWidth / 2; }
  int CentreY() const { return (row - 1) * CellHeight + CellHeight / 2; }
  int EllipseLeftX() const { return (column - 1) * CellWidth + 1; }
};

// Cells with odd column and odd row: no two touch, even diagonally, so the
// person's crosses never make five in a row and the game goes on.
std::vector<Cell> SeparateCells() {
  std::vector<Cell> cells;
  for (int row = 1; row <= BoardSize; row += 2)
    for (int column = 1; column <= BoardSize; column += 2) cells.push_back(Cell{column, row});
  return cells;
}

bool ShowsEmpty(WindowDriver& window, const Cell& cell, int factor) {
  return window.PixelAt(cell.CentreX() * factor, cell.CentreY() * factor) != White &&
         window.PixelAt(cell.EllipseLeftX() * factor, cell.CentreY() * factor) != White;
}

struct MoveSample {
  double serverMs;  // release sent until the X server has handled it
  double crossMs;   // release sent until the cross's centre pixel reads white
};

// Presses on the cell, holds the button long enough for the game to see it,
// and times the release until the cross shows. False when no cross came.
bool TimedMove(WindowDriver& window, const Cell& cell, int factor, MoveSample& sample) {
  const int x = cell.CentreX() * factor, y = cell.CentreY() * factor;
  window.MovePointer(x, y);
  window.PressButton(1);
  window.Sync();
  std::this_thread::sleep_for(std::chrono::milliseconds(PressHeldMs));
  const Clock::time_point released = Clock::now();
  window.ReleaseButton(1);
  window.Sync();
  sample.serverMs = MillisecondsSince(released);
  while (window.PixelAt(x, y) != White) {
    if (MillisecondsSince(released) > CrossTimeoutMs) return false;
  }
  sample.crossMs = MillisecondsSince(released);
  return true;
}

void PrintRow(const std::string& what, const std::string& figure, const std::string& goal,
              const std::string& met) {
  printf("%s\t%s\t%s\t%s\n", what.c_str(), figure.c_str(), goal.c_str(), met.c_str());
}

std::string Fixed(double value, int decimals) {
  char text[64];
  snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

const char* Met(bool met) { return met ? "yes" : "NO"; }

struct StartFigures {
  std::vector<double> pictureMs;  // process start to first complete picture
  std::vector<double> windowMs;   // process start to the window shown
  int wrongPictures = 0;          // first pictures unlike DrawBoard's
};

StartFigures MeasureStarts(Session& session, std::vector<double>& peaksMiB) {
  const std::vector<bool> expected = ExpectedFirstPicture();
  StartFigures figures;
  for (int k = 0; k < WarmUpStarts + MeasuredStarts; k++) {
    double shownMs = 0;
    const double ms = session.Start(shownMs);
    if (ms < 0) throw std::runtime_error("the first picture did not come");
    const int differing = PixelsDiffering(session.Window().Capture(), expected);
    figures.wrongPictures += differing != 0;
    const long peakKiB = session.End();
    const bool counted = k >= WarmUpStarts;
    fprintf(stderr,
            "start %2d: window shown after %6.1f ms, first picture after %6.1f ms%s, %d pixels unlike it, "
            "VmHWM %ld KiB\n",
            k + 1, shownMs, ms, counted ? "" : " (warm-up, not counted)", differing, peakKiB);
    if (counted) {
      figures.pictureMs.push_back(ms);
      figures.windowMs.push_back(shownMs);
    }
    if (peakKiB > 0) peaksMiB.push_back(double(peakKiB) / 1024);
  }
  return figures;
}

struct MoveFigures {
  std::vector<double> crossMs, serverMs;
  std::vector<double> roundTripMs;  // one pixel read back from a still window
};

// Plays moves on cells that cannot make five until enough are timed, in a
// window grown `factor` times; a game the computer wins is ended and another
// started. With busy, another process keeps a processor busy meanwhile.
MoveFigures MeasureMoves(Session& session, std::vector<double>& peaksMiB, int factor, bool busy = false) {
  const std::unique_ptr<ChildProcess> spinning = busy ? std::make_unique<ChildProcess>(BusyProcessor()) : nullptr;
  MoveFigures figures;
  const std::vector<Cell> cells = SeparateCells();
  for (int game = 1; int(figures.crossMs.size()) < MeasuredMoves; game++) {
    double shownMs = 0;
    if (session.Start(shownMs) < 0) throw std::runtime_error("the first picture did not come");
    WindowDriver& window = session.Window();
    if (factor > 1) {
      window.Resize(ScreenWidth * factor, ScreenHeight * factor);
      const Clock::time_point resized = Clock::now();
      while (!FirstPictureShows(window, factor)) {
        if (MillisecondsSince(resized) > StartTimeoutMs) throw std::runtime_error("the grown picture did not come");
        std::this_thread::sleep_for(StartPollGap);
      }
    }
    window.Focus();
    for (int k = 0; k < 200; k++) {
      const Clock::time_point asked = Clock::now();
      window.PixelAt(0, 0);
      figures.roundTripMs.push_back(MillisecondsSince(asked));
    }
    std::string line;
    bool gameOver = false;
    for (size_t next = 0; !gameOver && int(figures.crossMs.size()) < MeasuredMoves && next < cells.size();
         next++) {
      const Cell& cell = cells[next];
      if (!ShowsEmpty(window, cell, factor)) continue;  // the computer took it
      MoveSample sample{};
      if (TimedMove(window, cell, factor, sample)) {
        figures.crossMs.push_back(sample.crossMs);
        figures.serverMs.push_back(sample.serverMs);
        fprintf(stderr, "%dx%s move %2zu at (%2d, %2d): release handled by the server after %.3f ms, "
                "cross shown after %.3f ms\n",
                factor, busy ? " busy" : "", figures.crossMs.size(), cell.column, cell.row, sample.serverMs,
                sample.crossMs);
      } else {
        fprintf(stderr, "move at (%d, %d): no cross within %d ms, not counted\n", cell.column, cell.row,
                CrossTimeoutMs);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(SettleMs));
      gameOver = session.Game().ReadLine(line, 0);  // the computer made five in a row
    }
    const long peakKiB = session.End();
    fprintf(stderr, "game %d: VmHWM %ld KiB before its end%s\n", game, peakKiB,
            gameOver ? " (the computer won)" : "");
    if (peakKiB > 0) peaksMiB.push_back(double(peakKiB) / 1024);
  }
  return figures;
}

// The median and worst release to cross of these moves, the median judged
// against goalMs unless it is 0.
void PrintCrossFigures(const std::string& what, const MoveFigures& moves, double goalMs) {
  const std::string count = std::to_string(moves.crossMs.size());
  const double median = Median(moves.crossMs);
  PrintRow(what + ", median of " + count + " moves", Fixed(median, 3) + " ms",
           goalMs > 0 ? "<= " + Fixed(goalMs, 1) + " ms" : "(reported)", goalMs > 0 ? Met(median <= goalMs) : "-");
  PrintRow(what + ", worst of " + count + " moves", Fixed(Largest(moves.crossMs), 3) + " ms", "(reported)", "-");
}

std::string Grown() {
  return std::to_string(GrownFactor) + "x (" + std::to_string(ScreenWidth * GrownFactor) + " x " +
         std::to_string(ScreenHeight * GrownFactor) + ")";
}

// The answers to a click, quiet and with a processor kept busy, at 1x and
// grown; judged unless `reported` (the Windows program under Wine).
void PrintAnswers(const std::string& who, const MoveFigures moves[4], bool reported) {
  PrintCrossFigures(who + "release to cross shown", moves[0], reported ? 0 : CrossMedianGoalMs);
  PrintCrossFigures(who + "release to cross shown at " + Grown(), moves[1], reported ? 0 : CrossMedianGoalMs);
  PrintCrossFigures(who + "release to cross shown, a processor kept busy", moves[2],
                    reported ? 0 : LoadedCrossMedianGoalMs);
  PrintCrossFigures(who + "release to cross shown at " + Grown() + ", a processor kept busy", moves[3],
                    reported ? 0 : LoadedCrossMedianGoalMs);
}

void PrintWaiting(const std::string& who, const WaitingFigures& waiting) {
  PrintRow(who + "waiting for a click: processor time over " + std::to_string(WaitingSeconds) +
               " s, share of one core",
           Fixed(waiting.cpuPercent, 2) + " %", "<= " + Fixed(WaitingCpuGoalPercent, 0) + " %",
           Met(waiting.cpuPercent <= WaitingCpuGoalPercent));
  PrintRow(who + "waiting for a click: game thread's wake-ups per second (its sleeps)",
           Fixed(waiting.wakeUpsPerSecond, 1), "(reported)", "-");
}

void PrintStarts(const StartFigures& starts, const std::vector<double>& peaksMiB) {
  const double startMedian = Median(starts.pictureMs);
  const std::string startCount = std::to_string(starts.pictureMs.size());
  PrintRow("Window: process start to first complete picture, median of " + startCount,
           Fixed(startMedian, 1) + " ms (min " + Fixed(Smallest(starts.pictureMs), 1) + ", max " +
               Fixed(Largest(starts.pictureMs), 1) + ")",
           "<= " + Fixed(StartGoalMs, 0) + " ms",
           Met(startMedian <= StartGoalMs && starts.wrongPictures == 0));
  PrintRow("Window:   of which until the window is shown (median)", Fixed(Median(starts.windowMs), 1) + " ms",
           "(included)", "-");
  if (starts.wrongPictures != 0) {
    PrintRow("Window: first pictures unlike DrawBoard's", std::to_string(starts.wrongPictures), "0",
             Met(false));
  }
  const double peakMiB = Largest(peaksMiB);
  PrintRow("Window: peak resident memory (VmHWM), largest of " + std::to_string(peaksMiB.size()) + " runs",
           Fixed(peakMiB, 1) + " MiB", "<= " + Fixed(MemoryGoalMiB, 0) + " MiB",
           Met(peakMiB > 0 && peakMiB <= MemoryGoalMiB));
}

// What the quiet moves at 1x say of the X server and of looking.
void PrintLookingCosts(const MoveFigures& moves) {
  PrintRow("Window:   of which release handled by the X server (median)",
           Fixed(Median(moves.serverMs), 3) + " ms", "(included)", "-");
  const std::string readCount = std::to_string(moves.roundTripMs.size());
  PrintRow("Window:   one XGetImage pixel read-back (median of " + readCount + ")",
           Fixed(Median(moves.roundTripMs), 3) + " ms", "(included)", "-");
}

// The Windows program's start under Wine, with no goal.
void PrintWineStarts(const StartFigures& starts) {
  PrintRow("Windows under Wine: process start to first complete picture, median of " +
               std::to_string(starts.pictureMs.size()),
           Fixed(Median(starts.pictureMs), 1) + " ms (min " + Fixed(Smallest(starts.pictureMs), 1) + ", max " +
               Fixed(Largest(starts.pictureMs), 1) + ")",
           "(reported)", starts.wrongPictures == 0 ? "-" : Met(false));
}

// The Linux program on a Wayland compositor (weston, shown in the Xvfb), left
// waiting for a click.
WaitingFigures MeasureWaitingOnWayland(const XvfbServer& xvfb) {
  WestonServer weston(xvfb.Display(), 1024, 768);
  ChildSpec launch;
  launch.program = FIVEINAROW;
  launch.environment = {{"WAYLAND_DISPLAY", weston.WaylandDisplay()},
                        {"XDG_RUNTIME_DIR", weston.RuntimeDirectory()}};
  launch.unsetEnvironment = {"DISPLAY"};
  ChildProcess game(launch);
  return MeasureWaiting(game);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 1 && argc != 4) {
    fprintf(stderr, "usage: window_latency [WINE_RUN PREFIX PROGRAM.exe]\n");
    return 2;
  }
  try {
    XvfbServer xvfb(2048, 1536);  // room for the window grown to 3x
    ChildSpec launch;
    launch.program = FIVEINAROW;
    if (argc == 4) {
      launch.program = argv[1];
      launch.arguments = {argv[2], argv[3]};
    }
    Session session(xvfb.Display(), launch);
    std::vector<double> peaksMiB;
    const StartFigures starts = MeasureStarts(session, peaksMiB);
    const MoveFigures moves[4] = {
        MeasureMoves(session, peaksMiB, 1), MeasureMoves(session, peaksMiB, GrownFactor),
        MeasureMoves(session, peaksMiB, 1, true), MeasureMoves(session, peaksMiB, GrownFactor, true)};
    double shownMs = 0;
    if (session.Start(shownMs) < 0) throw std::runtime_error("the first picture did not come");
    const WaitingFigures waiting = MeasureWaiting(session.Game());
    session.End();
    if (argc == 4) {
      PrintWineStarts(starts);
      PrintAnswers("Windows under Wine: ", moves, true);
      PrintWaiting("Windows under Wine: ", waiting);
    } else {
      PrintStarts(starts, peaksMiB);
      PrintAnswers("Window: ", moves, false);
      PrintLookingCosts(moves[0]);
      PrintWaiting("Window on X: ", waiting);
      PrintWaiting("Window on Wayland (weston): ", MeasureWaitingOnWayland(xvfb));
    }
    return 0;
  } catch (const std::exception& error) {
    fprintf(stderr, "window_latency: %s\n", error.what());
    return 1;
  }
}
