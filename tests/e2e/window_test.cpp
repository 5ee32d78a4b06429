// The real window under a private Xvfb: what the screen shows, what synthetic
// pointer and key events turn into for the game's polls, and how the program
// ends when the window cannot open or is closed.
#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "no_display.h"
#include "png_reader.h"
#include "probe_session.h"
#include "thread_run_time.h"
#include "window_driver.h"
#include "window_expectations.h"
#include "xvfb_server.h"

namespace {

constexpr int Width = 640;
constexpr int Height = 480;
constexpr int AnswerMs = 5000;

// Where the captured picture differs from the screen's colour indices: empty
// when it shows exactly them.
std::string Difference(const RgbImage& shown, const std::vector<uint8_t>& screen) {
  if (shown.width != Width || shown.height != Height) {
    return "captured " + std::to_string(shown.width) + " x " + std::to_string(shown.height);
  }
  int differing = 0;
  std::string first;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      const uint8_t index = screen[size_t(y) * Width + size_t(x)];
      if (shown.At(x, y) == Palette[index & 15]) continue;
      if (differing++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  return differing == 0 ? "" : std::to_string(differing) + " pixels differ, first at " + first;
}

class WindowTest : public ProbeSession {
 protected:
  WindowTest() : ProbeSession(1024, 768, AnswerMs) {}

  // Waits until the window shows exactly the screen the probe draws into.
  std::string ShownDifference() { return ShownDifference(ScreenIndices()); }
  std::string ShownDifference(const std::vector<uint8_t>& screen) {
    std::string difference;
    Eventually([&] { return (difference = Difference(window_->Capture(), screen)).empty(); });
    return difference;
  }

  // Waits until ReadMouseState answers this; returns the last answer.
  std::string MouseSoon(const std::string& expected) {
    std::string answer;
    Eventually([&] { return (answer = Ask("mouse")) == expected; });
    return answer;
  }

  // Input events reach the program in the order they were made, so once the
  // pointer is seen at a fresh spot, everything sent before it has arrived.
  void AwaitEarlierInput() {
    static int spot = 0;
    spot = (spot + 1) % 50;
    window_->MovePointer(600, 400 + spot);
    ASSERT_EQ(MouseSoon("600 " + std::to_string(400 + spot) + " 0"),
              "600 " + std::to_string(400 + spot) + " 0");
  }

};

TEST_F(WindowTest, OpensOneWindowWithItsCaptionAndA640By480DrawingArea) {
  EXPECT_EQ(window_->ShownCaptions(), std::vector<std::string>{Caption});
  EXPECT_EQ(window_->Caption(), Caption);
  EXPECT_EQ(window_->Width(), Width);
  EXPECT_EQ(window_->Height(), Height);
}

// A window manager shows the game's own icon, not its default: the window
// carries the same picture, pixel for pixel, as the 64 x 64 icon file that
// the menu shows.
TEST_F(WindowTest, CarriesTheGamesIconForTheWindowManager) {
  DecodedPng file;
  std::string error;
  ASSERT_TRUE(DecodePng(ReadWholeFile(FIVE_BINARY_DIR "/packaging/icons/64x64/fiveinarow.png"), file, error))
      << error;
  const std::vector<uint32_t> icon = window_->Property32("_NET_WM_ICON");
  ASSERT_GE(icon.size(), 2u) << "no _NET_WM_ICON";
  ASSERT_EQ(icon[0], uint32_t(file.width));
  ASSERT_EQ(icon[1], uint32_t(file.height));
  ASSERT_EQ(icon.size(), 2 + size_t(file.width) * size_t(file.height));
  int differing = 0;
  for (int32_t y = 0; y < file.height; y++) {
    for (int32_t x = 0; x < file.width; x++) {
      const PngRgba& want = file.At(x, y);
      const uint32_t argb = uint32_t(want.a) << 24 | uint32_t(want.r) << 16 | uint32_t(want.g) << 8 | want.b;
      differing += icon[2 + size_t(y) * size_t(file.width) + size_t(x)] != argb;
    }
  }
  EXPECT_EQ(differing, 0) << "pixels of the window's icon unlike the icon file's";
}

TEST_F(WindowTest, ShowsTheFirstPictureOfAGameAsDrawn) {
  EXPECT_EQ(ShownDifference(), "");
  const RgbImage shown = window_->Capture();
  ASSERT_EQ(shown.width, Width);
  ASSERT_EQ(shown.height, Height);
  for (int x = 0; x < Width; x += 32) {
    for (int y = 0; y < Height; ++y) ASSERT_EQ(shown.At(x, y), White) << x << ", " << y;
  }
  for (int y = 0; y < Height; y += 24) {
    for (int x = 0; x < Width; ++x) ASSERT_EQ(shown.At(x, y), White) << x << ", " << y;
  }
  for (const auto& point : {std::pair{289, 228}, {319, 228}, {304, 217}, {304, 239}}) {
    EXPECT_EQ(shown.At(point.first, point.second), White) << point.first << ", " << point.second;
  }
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      const bool onGrid = x % 32 == 0 || y % 24 == 0;
      const bool inCentreCell = x > 288 && x < 320 && y > 216 && y < 240;
      if (!onGrid && !inCentreCell) {
        ASSERT_EQ(shown.At(x, y), Black) << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(shown.At(304, 228), Black);  // the middle of the ellipse
}

TEST_F(WindowTest, EachDrawingCallShowsWithoutAnyFurtherCall) {
  for (const char* command : {"line 40 30 200 100", "rect 500 300 600 420", "ellipse 100 400 0 360 60 40",
                              "rect -20 -20 700 500", "line 639 479 -639 -479"}) {
    SCOPED_TRACE(command);
    ASSERT_EQ(Ask(command), "ok");
    EXPECT_EQ(ShownDifference(), "");
  }
}

TEST_F(WindowTest, PictureReturnsWhereACoveringWindowIsTakenAway) {
  ASSERT_EQ(ShownDifference(), "");
  window_->Cover(100, 100, 300, 200);
  ASSERT_EQ(Ask("line 50 150 400 60"), "ok");  // drawn partly under the cover
  // Read the screen before uncovering: reading it is a drawing call of its
  // own, which would show the picture again anyway.
  const std::vector<uint8_t> screen = ScreenIndices();
  window_->Uncover();
  EXPECT_EQ(ShownDifference(screen), "");
}

TEST_F(WindowTest, ButtonsAndCursorReachThePolls) {
  window_->MovePointer(100, 50);
  EXPECT_EQ(MouseSoon("100 50 0"), "100 50 0");
  EXPECT_EQ(Ask("down?"), "0");

  window_->PressButton(1);
  EXPECT_EQ(MouseSoon("100 50 1"), "100 50 1");
  EXPECT_EQ(Ask("down?"), "1");
  window_->PressButton(3);
  EXPECT_EQ(MouseSoon("100 50 3"), "100 50 3");
  window_->PressButton(2);
  EXPECT_EQ(MouseSoon("100 50 7"), "100 50 7");

  window_->ReleaseButton(1);
  EXPECT_EQ(MouseSoon("100 50 6"), "100 50 6");
  EXPECT_EQ(Ask("down?"), "0");
  window_->ReleaseButton(3);
  window_->ReleaseButton(2);
  EXPECT_EQ(MouseSoon("100 50 0"), "100 50 0");

  window_->MovePointer(0, 0);
  EXPECT_EQ(MouseSoon("0 0 0"), "0 0 0");
  window_->MovePointer(639, 479);
  EXPECT_EQ(MouseSoon("639 479 0"), "639 479 0");
}

TEST_F(WindowTest, APressThatGivesTheWindowTheFocusCounts) {
  window_->MovePointer(200, 100);
  ASSERT_EQ(MouseSoon("200 100 0"), "200 100 0");
  window_->Blur();
  window_->Focus();
  window_->PressButton(1);  // at once, as a window manager focuses on a press
  EXPECT_EQ(MouseSoon("200 100 1"), "200 100 1");
  EXPECT_EQ(Ask("down?"), "1");
  window_->ReleaseButton(1);
  EXPECT_EQ(MouseSoon("200 100 0"), "200 100 0");
}

TEST_F(WindowTest, DragOutOfTheWindowReportsPositionsBeyondItsEdges) {
  window_->MovePointer(20, 30);
  window_->PressButton(1);
  EXPECT_EQ(MouseSoon("20 30 1"), "20 30 1");
  window_->MovePointer(-40, 200);
  EXPECT_EQ(MouseSoon("-40 200 1"), "-40 200 1");
  window_->MovePointer(700, -25);
  EXPECT_EQ(MouseSoon("700 -25 1"), "700 -25 1");
  window_->MovePointer(650, 530);
  EXPECT_EQ(MouseSoon("650 530 1"), "650 530 1");
  EXPECT_EQ(Ask("down?"), "1");
  window_->ReleaseButton(1);
  EXPECT_EQ(MouseSoon("650 530 0"), "650 530 0");
  EXPECT_EQ(Ask("down?"), "0");
}

// The probe reads its commands rather than polling: busy, as the game is while
// it draws. A press and its release that reach the window one after the other
// (not held back together) while it is busy are never seen.
TEST_F(WindowTest, PressReleasedBeforeTheNextPollIsNeverSeen) {
  window_->MovePointer(50, 50);
  ASSERT_EQ(MouseSoon("50 50 0"), "50 50 0");
  window_->PressButton(1);
  ASSERT_EQ(MouseSoon("50 50 1"), "50 50 1");
  window_->ReleaseButton(1);
  AwaitEarlierInput();
  EXPECT_EQ(Ask("down?"), "0");
}

struct KeyCase {
  std::vector<std::string> keys;  // held in this order, the last one tapped
  std::string characters;         // what ReadKeyChar then gives
};

TEST_F(WindowTest, KeysArriveAsTheCharactersOfAPcKeyboard) {
  const KeyCase cases[] = {
      {{"a"}, "97"},
      {{"Shift_L", "a"}, "65"},
      {{"7"}, "55"},
      {{"Control_L", "c"}, "3"},
      {{"Escape"}, "27"},
      {{"Return"}, "13"},
      {{"KP_Enter"}, "13"},
      {{"BackSpace"}, "8"},
      {{"Tab"}, "9"},
      {{"Up"}, "0 72"},
      {{"Left"}, "0 75"},
      {{"Delete"}, "0 83"},
      {{"KP_Home"}, "0 71"},  // keypad 7 with NumLock off
      {{"F1"}, "0 59"},
      {{"F10"}, "0 68"},
      {{"F12"}, "0 134"},
  };
  for (const KeyCase& key : cases) {
    SCOPED_TRACE(key.keys.back());
    ASSERT_EQ(Ask("key?"), "0");
    for (size_t i = 0; i + 1 < key.keys.size(); ++i) ASSERT_TRUE(window_->PressKey(key.keys[i]));
    ASSERT_TRUE(window_->TapKey(key.keys.back()));
    for (size_t i = key.keys.size() - 1; i-- > 0;) ASSERT_TRUE(window_->ReleaseKey(key.keys[i]));
    AwaitEarlierInput();
    EXPECT_EQ(Ask("key?"), "1");
    const int count = key.characters.find(' ') == std::string::npos ? 1 : 2;
    EXPECT_EQ(Ask("keys " + std::to_string(count)), key.characters);
  }
  EXPECT_EQ(Ask("key?"), "0");  // nothing came twice (as key and as text)
}

TEST_F(WindowTest, ABurstOf40KeysLeavesTheNewest31) {
  const std::string typed = "abcdefghijklmnopqrstuvwxyz0123456789,./;";
  ASSERT_EQ(typed.size(), 40u);
  ASSERT_TRUE(window_->TypeText(typed));
  AwaitEarlierInput();
  std::string expected;
  for (size_t i = typed.size() - 31; i < typed.size(); ++i) {
    expected += (expected.empty() ? "" : " ") + std::to_string(int(typed[i]));
  }
  EXPECT_EQ(Ask("keys 31"), expected);
  EXPECT_EQ(Ask("key?"), "0");
}

struct EndCase {
  const char* name;
  std::function<void(ChildProcess&, WindowDriver&)> end;
};

TEST_F(WindowTest, EndsAtOnceWithStatus0WhenClosedOrTerminated) {
  const EndCase cases[] = {
      {"close button", [](ChildProcess&, WindowDriver& window) { window.RequestClose(); }},
      {"SIGTERM", [](ChildProcess& probe, WindowDriver&) { probe.SendSignal(SIGTERM); }},
      {"Ctrl+C", [](ChildProcess& probe, WindowDriver&) { probe.SendSignal(SIGINT); }},
  };
  for (const EndCase& ending : cases) {
    SCOPED_TRACE(ending.name);
    if (probe_ == nullptr) {  // a fresh program for each way to end
      ASSERT_NO_FATAL_FAILURE(StartProbe());
    }
    ASSERT_EQ(Ask("poll"), "polling");  // like the game waiting for a press
    ASSERT_TRUE(Eventually([&] { return ThreadState(probe_->Pid(), probe_->Pid()) == 'S'; }))
        << "the waiting poll does not rest";
    ending.end(*probe_, *window_);
    const ChildResult result = probe_->Wait(1000);
    EXPECT_TRUE(result.exited && result.exitStatus == 0) << Describe(result);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, "");
    probe_.reset();
  }
}

TEST_F(WindowTest, ReturningFromMainEndsCleanlyWithTheWindowStillOpen) {
  // As the game ends: it waits for a key, then returns from main at once,
  // while more keys still come to the open window (under AddressSanitizer
  // this shows whether anything is used once it has been torn down).
  probe_->Write("keys 1\nquit\n");
  for (int i = 0; i < 20; ++i) {
    window_->TapKey("a");
    window_->Sync();
  }
  const ChildResult result = probe_->Wait(StartMs);
  EXPECT_TRUE(result.exited && result.exitStatus == 0) << Describe(result);
  EXPECT_EQ(result.standardError, "");
}

// Without a usable display the program starts, and its first drawing call
// reports the missing graphics mode and ends it.
TEST(WindowFailureTest, NoUsableDisplayGivesTheGraphicsModeErrorAndStatus1) {
  ProgramUnderTest probe;
  probe.launch.program = WINDOW_PROBE;
  ExpectEachUnusableDisplayEndsWithStatus1(probe);
}

}  // namespace
