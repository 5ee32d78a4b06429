// The program started on a scaled desktop, as on a high-DPI screen: the
// window opens at the whole factor that the desktop's scale asks for and the
// screen holds, shows the board there exactly, every device pixel black or
// white, and a click at a cell's enlarged middle marks that cell. At 1x it
// opens at 640 x 480, as everywhere else in the tests.
//
// Each desktop runs in its own copy of the tests: X (Xvfb) in the plain one,
// Wayland (weston) in the "wayland." one, Windows (Wine) in the "wine." one.
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "expected_pictures.h"
#include "game_session.h"
#include "window_driver.h"
#include "window_expectations.h"

namespace {

constexpr int AnswerMs = 10000;  // a 3x picture takes a while to read back

// The cell clicked, and its middle in picture pixels.
constexpr int Column = 3, Row = 4;
constexpr int MiddleX = (Column - 1) * 32 + 16, MiddleY = (Row - 1) * 24 + 12;

class ScaledDesktop : public GameSession {
 protected:
  // The window's picture shown `factor` times, exactly; then a click at the
  // enlarged middle of cell (3, 4) marks it, and the board is still enlarged
  // cleanly in black and white.
  void ExpectToPlayAt(int factor) {
    EXPECT_EQ(window_->Width(), 640 * factor);
    EXPECT_EQ(window_->Height(), 480 * factor);
    ASSERT_EQ(SettledDifference(Enlarged(FirstPictureImage(), factor), "first"), "");
    HeldClick(MiddleX * factor + factor / 2, MiddleY * factor + factor / 2);
    RgbImage shown, expected;
    if (Eventually([&] { return SamePicture(shown = window_->Capture(), expected = Crossed(shown, factor)); },
                   AnswerMs)) {
      return;
    }
    ADD_FAILURE() << "no cross where clicked, or not cleanly enlarged in black and white: "
                  << ReportedDifference(shown, expected, "cross");
  }

  // What the window should show once cell (3, 4) has its cross: the board
  // enlarged `factor` times, in black and white only. The computer's answer
  // lands anywhere, so the rest of the board is taken from what the window
  // shows, at the first device pixel of each square; so is cell (3, 4) if
  // the answer went there.
  static RgbImage Crossed(const RgbImage& shown, int factor) {
    if (shown.width != 640 * factor || shown.height != 480 * factor) return Enlarged(FirstPictureImage(), factor);
    RgbImage picture{640, 480, {}};
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) picture.pixels.push_back(shown.At(x * factor, y * factor));
    const int left = (Column - 1) * 32, top = (Row - 1) * 24;
    const bool ellipse = picture.At(left + 1, top + 12) == White;  // its leftmost point
    if (!ellipse) {
      const RgbImage crossed = WithCross(FirstPictureImage(), Column, Row);
      for (int y = top; y <= top + 24; ++y)
        for (int x = left; x <= left + 32; ++x) picture.pixels[size_t(y) * 640 + size_t(x)] = crossed.At(x, y);
    }
    for (Rgb& pixel : picture.pixels)  // any other colour is wrong
      if (pixel != Black && pixel != White) pixel = Rgb{uint8_t(~pixel.r), uint8_t(~pixel.g), uint8_t(~pixel.b)};
    return Enlarged(picture, factor);
  }
};

// --- X: the Xft.dpi resource, GDK_SCALE, the work area ---

// Xvfb has no monitor whose size could tell a DPI: the scale comes from the
// resource alone, as it does on a real desktop, which writes it for its
// scale setting. With no window manager, the work area is set by the test
// as a window manager sets it for its panels.
struct XCase {
  const char* name;
  const char* resources;  // merged by xrdb; "" for none
  const char* gdkScale;   // nullptr: not set
  int screenWidth, screenHeight;
  int workAreaHeight;  // 0: no work area set
  int factor;
};

void PrintTo(const XCase& desktop, std::ostream* out) {
  *out << desktop.screenWidth << " x " << desktop.screenHeight << ", " << desktop.factor << "x";
}

class XDesktopScale : public ScaledDesktop, public testing::WithParamInterface<XCase> {
 protected:
  void DesktopReady() override {
    const XCase& desktop = GetParam();
    if (*desktop.resources != '\0') {
      ChildSpec xrdb;
      xrdb.program = "xrdb";
      xrdb.arguments = {"-nocpp", "-merge"};
      xrdb.environment = {{"DISPLAY", xvfb_->Display()}};
      xrdb.feedStandardInput = true;
      ChildProcess merge(xrdb);
      merge.Write(desktop.resources);
      merge.CloseInput();
      const ChildResult merged = merge.Wait(10000);
      ASSERT_TRUE(merged.exited && merged.exitStatus == 0) << Describe(merged);
    }
    if (desktop.workAreaHeight != 0) {
      WindowDriver(xvfb_->Display()).SetWorkArea(0, 0, desktop.screenWidth, desktop.workAreaHeight);
    }
  }
};

TEST_P(XDesktopScale, TheWindowOpensAtTheScalesFactorAndPlaysThere) {
  const XCase& desktop = GetParam();
  ChildSpec launch = program_.launch;
  if (desktop.gdkScale != nullptr) launch.environment.emplace_back("GDK_SCALE", desktop.gdkScale);
  ASSERT_NO_FATAL_FAILURE(StartOnScreen(launch, StartMs, desktop.screenWidth, desktop.screenHeight, desktop.factor));
  ExpectToPlayAt(desktop.factor);
}

const XCase XCases[] = {
    {"XftDpi192", "Xft.dpi: 192\n", nullptr, 2560, 1920, 0, 2},
    {"XftDpi144GoesUpTo2x", "Xft.dpi: 144\n", nullptr, 2560, 1920, 0, 2},
    {"XftDpi120StaysAt1x", "Xft.dpi: 120\n", nullptr, 2560, 1920, 0, 1},
    {"XftDpi288OnAScreenThatHolds2xOnly", "Xft.dpi: 288\n", nullptr, 1920, 1200, 0, 2},
    {"XftDpi192InAWorkAreaThatHolds1xOnly", "Xft.dpi: 192\n", nullptr, 1600, 1200, 900, 1},
    {"GdkScale2", "", "2", 2560, 1920, 0, 2},
    {"GdkScale1OverXftDpi192", "Xft.dpi: 192\n", "1", 2560, 1920, 0, 1},
};
INSTANTIATE_TEST_SUITE_P(X11, XDesktopScale, testing::ValuesIn(XCases),
                         [](const testing::TestParamInfo<XCase>& desktop) { return std::string(desktop.param.name); });

// --- Wayland: the output's scale ---

// weston's X11 backend shows its output as an X window of as many device
// pixels as a monitor at that scale has, which the tests read back; a real
// compositor puts the same pixels on a monitor.
struct WaylandCase {
  const char* name;
  int outputScale;
};

void PrintTo(const WaylandCase& output, std::ostream* out) { *out << "scale " << output.outputScale; }

class WaylandOutputScale : public ScaledDesktop, public testing::WithParamInterface<WaylandCase> {};

TEST_P(WaylandOutputScale, TheWindowIsDrawnInTheOutputsDevicePixelsAndPlaysThere) {
  const int scale = GetParam().outputScale;
  ASSERT_NO_FATAL_FAILURE(StartOnScreen(program_.launch, StartMs, 1024, 768, scale));
  ExpectToPlayAt(scale);
}

const WaylandCase WaylandCases[] = {{"OutputScale2", 2}, {"OutputScale1", 1}};
INSTANTIATE_TEST_SUITE_P(Wayland, WaylandOutputScale, testing::ValuesIn(WaylandCases),
                         [](const testing::TestParamInfo<WaylandCase>& output) {
                           return std::string(output.param.name);
                         });

// --- Windows: the display's DPI ---

// Windows tells a program that draws for each display's own scale how the
// display is scaled. Wine takes the scale from the LogPixels setting of its
// prefix, as Windows does for its primary display; moving between displays
// of different scales cannot be shown under Wine's single X screen and is
// not tested here. Without a window manager, Wine's work area is the screen.
struct WindowsCase {
  const char* name;
  int logPixels;
  int screenWidth, screenHeight;
  int factor;
};

void PrintTo(const WindowsCase& display, std::ostream* out) {
  *out << display.logPixels << " dpi on " << display.screenWidth << " x " << display.screenHeight << ", "
       << display.factor << "x";
}

class WindowsDisplayScale : public ScaledDesktop, public testing::WithParamInterface<WindowsCase> {};

TEST_P(WindowsDisplayScale, TheWindowOpensAtTheScalesFactorAndPlaysThere) {
  if (!program_.windows) GTEST_SKIP() << "the Windows build's, under Wine";
#ifdef WINE_RUN
  const WindowsCase& display = GetParam();
  // A prefix of these tests' own, so that no other test meets its scale.
  const std::string prefix = std::string(WINE_PREFIX) + "-scaled";
  ChildSpec scale;
  scale.program = WINE_RUN;
  scale.arguments = {prefix,       "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t",
                     "REG_DWORD", "/d",  std::to_string(display.logPixels),       "/f"};
  const ChildResult scaled = RunChild(scale, 120000);
  ASSERT_TRUE(scaled.exited && scaled.exitStatus == 0) << Describe(scaled);
  program_ = GameProgram(prefix);
  program_.CleanUp();  // the setting's Wine session had no display
  ASSERT_NO_FATAL_FAILURE(
      StartOnScreen(program_.launch, StartMs, display.screenWidth, display.screenHeight, display.factor));
  ExpectToPlayAt(display.factor);
#endif
}

const WindowsCase WindowsCases[] = {
    {"LogPixels192", 192, 2560, 1920, 2},
    {"LogPixels144GoesUpTo2x", 144, 2560, 1920, 2},
    // 1280 x 960 with the window's frame round it is wider than the screen.
    {"LogPixels144OnAScreenThatHolds1xOnly", 144, 1280, 1024, 1},
};
INSTANTIATE_TEST_SUITE_P(Windows, WindowsDisplayScale, testing::ValuesIn(WindowsCases),
                         [](const testing::TestParamInfo<WindowsCase>& display) {
                           return std::string(display.param.name);
                         });

}  // namespace
