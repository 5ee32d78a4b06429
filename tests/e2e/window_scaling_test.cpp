// The window grown beyond its 640 x 480 picture, as a person resizing or
// maximising it does: the picture shown enlarged by the largest whole factor
// that fits, centred on black, and the cursor mapped back to the picture's
// pixels. Seen through the X server, with the probe and with the whole program.
#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "game_session.h"
#include "picture_report.h"
#include "probe_session.h"
#include "window_driver.h"
#include "window_expectations.h"
#include "xvfb_server.h"

namespace {

constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;
// Room all round even a 3x window, for the pointer to go beyond its edges.
constexpr int ScreenWidth = 2560;
constexpr int ScreenHeight = 1920;
constexpr int AnswerMs = 10000;  // reading a 3x window back takes a while there too




// Where the picture should stand in a window: enlarged `factor` times with its
// top-left corner at window pixel (left, top).
struct Placement {
  int factor;
  int left;
  int top;
};

// The picture's pixel (x, y) as a colour.
using Picture = std::function<Rgb(int x, int y)>;

// The window of this size as it shows the picture enlarged at this placement,
// on black.
RgbImage Enlarged(int width, int height, const Placement& at, const Picture& picture) {
  RgbImage image{width, height, std::vector<Rgb>(size_t(width) * size_t(height), Black)};
  const int right = at.left + PictureWidth * at.factor, bottom = at.top + PictureHeight * at.factor;
  for (int y = std::max(at.top, 0); y < std::min(bottom, height); ++y)
    for (int x = std::max(at.left, 0); x < std::min(right, width); ++x)
      image.pixels[size_t(y) * size_t(width) + size_t(x)] = picture((x - at.left) / at.factor, (y - at.top) / at.factor);
  return image;
}

// The window pixel for a pixel of the picture: the first or the last of the
// factor x factor square that shows it.
enum Corner { First, Last };
int WindowPixel(int picturePixel, Corner corner, int factor, int start) {
  return start + picturePixel * factor + (corner == Last ? factor - 1 : 0);
}

struct Pointing {
  int x, y;              // the picture pixel the game should be told
  Corner cornerX, cornerY;  // where in its enlarged square the pointer goes
};

std::string Position(int x, int y, int buttons) {
  return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(buttons);
}

struct SizeCase {
  const char* name;
  int width, height;
  Placement placement;  // worked out by hand
};

void PrintTo(const SizeCase& size, std::ostream* out) {
  *out << size.width << " x " << size.height;
}

const SizeCase Sizes[] = {
    {"Double", 1280, 960, {2, 0, 0}},
    {"Triple", 1920, 1440, {3, 0, 0}},
    {"DoubleCentredOnBlack", 1500, 1000, {2, 110, 20}},
    {"WideWindowLimitedByItsHeight", 2000, 1000, {2, 360, 20}},
    {"TallWindowLimitedByItsWidth", 1300, 1500, {2, 10, 270}},
    {"SingleCentredOnBlack", 1000, 700, {1, 180, 110}},
    // Only a window manager holds the window to its minimum size.
    {"SmallerThanThePictureShowsItsTopLeft", 600, 400, {1, 0, 0}},
};

class ScaledWindow : public ProbeSession {
 protected:
  ScaledWindow() : ProbeSession(ScreenWidth, ScreenHeight, AnswerMs) {}

  // The probe's 640 x 480 screen of colour indices, as a picture.
  Picture Screen() {
    auto indices = std::make_shared<std::vector<uint8_t>>(ScreenIndices());
    return [indices](int x, int y) { return Palette[(*indices)[size_t(y) * PictureWidth + size_t(x)] & 15]; };
  }

  // Waits until the window, of this size, shows exactly the probe's screen at
  // the placement; otherwise reports the last difference seen, with its images.
  std::string ShownDifference(int width, int height, const Placement& at) {
    const RgbImage expected = Enlarged(width, height, at, Screen());
    RgbImage shown;
    if (Eventually([&] { return SamePicture(shown = window_->Capture(), expected); }, AnswerMs)) return "";
    return PictureDifference(FailedPictureFolder, FailedPictureName("x11", "enlarged-" + std::to_string(++pictures_)),
                             shown, expected);
  }
  int pictures_ = 0;

  // Waits until ReadMouseState answers this; returns the last answer.
  std::string MouseSoon(const std::string& expected) {
    std::string answer;
    Eventually([&] { return (answer = Ask("mouse")) == expected; }, AnswerMs);
    return answer;
  }

};

class ScaledWindowSize : public ScaledWindow, public testing::WithParamInterface<SizeCase> {};

TEST_P(ScaledWindowSize, ShowsThePictureEnlargedPixelForPixelOnBlack) {
  const SizeCase& size = GetParam();
  window_->Resize(size.width, size.height);
  ASSERT_EQ(window_->Width(), size.width);
  ASSERT_EQ(window_->Height(), size.height);
  EXPECT_EQ(ShownDifference(size.width, size.height, size.placement), "");
  // Drawing after the resize shows enlarged too, with no further call; the
  // rectangle's corners are one pixel from the picture's edges.
  for (const char* command : {"line 40 30 200 100", "rect 1 1 638 478", "ellipse 500 300 0 360 60 40"}) {
    SCOPED_TRACE(command);
    ASSERT_EQ(Ask(command), "ok");
    EXPECT_EQ(ShownDifference(size.width, size.height, size.placement), "");
  }
}

TEST_P(ScaledWindowSize, PointerPositionsMapBackToThePicturesPixels) {
  const SizeCase& size = GetParam();
  const Placement& at = size.placement;
  window_->Resize(size.width, size.height);
  ASSERT_EQ(ShownDifference(size.width, size.height, at), "");
  const auto moveTo = [&](const Pointing& to) {
    window_->MovePointer(WindowPixel(to.x, to.cornerX, at.factor, at.left),
                         WindowPixel(to.y, to.cornerY, at.factor, at.top));
  };

  // Presses inside the picture: the corners of cell (3, 4), whose frame lines
  // it shares with its neighbours, a point inside it, and the picture's corners
  // (the last of which a window smaller than the picture does not show).
  std::vector<Pointing> presses = {
      {64, 72, First, First}, {96, 96, Last, Last},   {80, 84, Last, First},
      {79, 83, First, Last},  {0, 0, First, First},
  };
  if (size.width >= PictureWidth) presses.push_back({639, 479, Last, Last});
  for (const Pointing& press : presses) {
    SCOPED_TRACE(Position(press.x, press.y, 0));
    moveTo(press);
    ASSERT_EQ(MouseSoon(Position(press.x, press.y, 0)), Position(press.x, press.y, 0));
    window_->PressButton(1);
    EXPECT_EQ(MouseSoon(Position(press.x, press.y, 1)), Position(press.x, press.y, 1));
    EXPECT_EQ(Ask("down?"), "1");
    window_->ReleaseButton(1);
    EXPECT_EQ(MouseSoon(Position(press.x, press.y, 0)), Position(press.x, press.y, 0));
  }

  // A drag out of the picture, and out of the window where it reaches no
  // further: a pixel's worth left of or above the picture is pixel -1, not 0.
  window_->PressButton(1);
  const Pointing drag[] = {
      {-1, -1, Last, Last},     {-1, 5, First, Last},   {-3, 500, First, Last},
      {640, 480, First, First}, {700, -7, Last, First},
  };
  for (const Pointing& to : drag) {
    SCOPED_TRACE(Position(to.x, to.y, 1));
    moveTo(to);
    EXPECT_EQ(MouseSoon(Position(to.x, to.y, 1)), Position(to.x, to.y, 1));
  }
  window_->ReleaseButton(1);
  EXPECT_EQ(MouseSoon(Position(700, -7, 0)), Position(700, -7, 0));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScaledWindowSize, testing::ValuesIn(Sizes),
                         [](const testing::TestParamInfo<SizeCase>& size) {
                           return std::string(size.param.name);
                         });

TEST_F(ScaledWindow, EachResizeStartsAfreshAndTheOwnSizeIsAsAtTheStart) {
  ASSERT_EQ(ShownDifference(PictureWidth, PictureHeight, {1, 0, 0}), "");
  // Larger, smaller but still enlarged, not enlarged, and back at its own size:
  // nothing of the bigger pictures may be left in the borders.
  const SizeCase steps[] = {
      {"3x", 1920, 1440, {3, 0, 0}},
      {"2x centred", 1500, 1000, {2, 110, 20}},
      {"1x centred", 1000, 700, {1, 180, 110}},
      {"own size", PictureWidth, PictureHeight, {1, 0, 0}},
  };
  for (const SizeCase& step : steps) {
    SCOPED_TRACE(step.name);
    window_->Resize(step.width, step.height);
    EXPECT_EQ(ShownDifference(step.width, step.height, step.placement), "");
    const Pointing inCell{100, 50, Last, First};
    window_->MovePointer(WindowPixel(inCell.x, inCell.cornerX, step.placement.factor, step.placement.left),
                         WindowPixel(inCell.y, inCell.cornerY, step.placement.factor, step.placement.top));
    EXPECT_EQ(MouseSoon("100 50 0"), "100 50 0");
  }
  // At its own size the window is what it was: positions reach the game as
  // they are, beyond the window's edges too while the button is held.
  EXPECT_EQ(window_->Width(), PictureWidth);
  EXPECT_EQ(window_->Height(), PictureHeight);
  window_->MovePointer(639, 479);
  EXPECT_EQ(MouseSoon("639 479 0"), "639 479 0");
  window_->PressButton(1);
  window_->MovePointer(-1, -40);
  EXPECT_EQ(MouseSoon("-1 -40 1"), "-1 -40 1");
  window_->ReleaseButton(1);
  EXPECT_EQ(MouseSoon("-1 -40 0"), "-1 -40 0");
}

// --- the whole program in a grown window ---

// The picture that an enlarged window shows, taken at the first pixel of
// each square; Difference then tells whether the whole window shows it so.
Picture PictureIn(const RgbImage& shown, const Placement& at) {
  auto image = std::make_shared<RgbImage>(shown);
  return [image, at](int x, int y) {
    const int wx = at.left + x * at.factor, wy = at.top + y * at.factor;
    return wx < image->width && wy < image->height ? image->At(wx, wy) : Rgb{1, 2, 3};
  };
}

class ScaledGame : public GameSession {
 protected:
  static constexpr int Width = 1280;
  static constexpr int Height = 960;
  static constexpr Placement Twice{2, 0, 0};

  void SetUp() override { StartGame(ScreenWidth, ScreenHeight); }

  // Whether the window shows a cleanly enlarged picture with this pixel white.
  bool ShowsWhite(int x, int y) {
    lastShown_ = window_->Capture();
    const Picture picture = PictureIn(lastShown_, Twice);
    lastExpected_ = Enlarged(Width, Height, Twice, picture);
    return SamePicture(lastShown_, lastExpected_) && picture(x, y) == White;
  }
  // Where the last picture looked at was not cleanly enlarged, with its images.
  std::string LastDifference() {
    const std::string difference =
        ReportedDifference(lastShown_, lastExpected_, "enlarged-" + std::to_string(++pictures_));
    return difference.empty() ? "the picture was enlarged cleanly" : difference;
  }

  // A click on the enlarged area of a picture pixel.
  void Click(int x, int y) { HeldClick(x * Twice.factor + 1, y * Twice.factor); }

  RgbImage lastShown_, lastExpected_;
  int pictures_ = 0;
};

TEST_F(ScaledGame, AClickOnACellsEnlargedAreaMarksThatCellAndTheGameEndsAsAtItsOwnSize) {
  window_->Resize(Width, Height);
  // The computer's first mark, enlarged: the leftmost point of its ellipse.
  ASSERT_TRUE(Eventually([&] { return ShowsWhite(289, 228); }, AnswerMs)) << LastDifference();
  // The middle of cell (3, 4), where its cross's diagonals meet; an ellipse
  // never covers the middle of its cell.
  ASSERT_FALSE(ShowsWhite(80, 84)) << LastDifference();
  ASSERT_TRUE(SamePicture(lastShown_, lastExpected_)) << LastDifference();

  Key("Escape");  // read at the start of the second turn
  Click(70, 80);  // inside cell (3, 4); unenlarged, this window pixel lies in cell (5, 7)
  EXPECT_TRUE(Eventually([&] { return ShowsWhite(80, 84); }, AnswerMs)) << LastDifference();
  std::string line;
  EXPECT_FALSE(game_->ReadLine(line, 300)) << "ended after one move: " << line;

  // A corner cell the computer's answer has not taken (the leftmost point of
  // an ellipse would show there).
  int column = 1, row = 20;
  if (ShowsWhite(1, 468)) column = 20, row = 1;
  const int middleX = (column - 1) * 32 + 16, middleY = (row - 1) * 24 + 12;
  Click(middleX, middleY);
  EXPECT_TRUE(Eventually([&] { return ShowsWhite(middleX, middleY); }, AnswerMs)) << LastDifference();
  ASSERT_TRUE(game_->ReadLine(line, AnswerMs));
  EXPECT_EQ(line, ResultLine("0 VOITTI!"));
  ExpectTheKeyToEndIt("q", AnswerMs);
}

// A person who makes the window large and then small again, and clicks at
// once: every press held for 30 ms marks its cell, whatever the window was
// busy with. Presses held that long must never be lost at any size; the
// window goes through 2x and back to its own size before each one, with no
// wait for its picture in between. (On Wayland the window's size is the
// compositor's to give, and this test does not run there.)
TEST_F(ScaledGame, APressHeldFor30MsRightAfterTheWindowWentBackFromTwiceToItsOwnSizeMarksItsCell) {
  constexpr int HeldMs = 30;
  const auto showsWhite = [&](int x, int y) { return window_->PixelAt(x, y) == White; };
  // A cross where its diagonals meet, or an ellipse (the computer's answer
  // may land on the person's cell) at its leftmost point.
  const auto marked = [&](int middleX, int middleY) {
    return showsWhite(middleX, middleY) || showsWhite(middleX - 15, middleY);
  };
  // The picture at its own size again, not the top-left of the enlarged one:
  // the whole of the board's last grid line but one is white there.
  const auto atOwnSize = [&] {
    for (int x = 16; x < PictureWidth; x += 32)
      if (!showsWhite(x, 456)) return false;
    return true;
  };
  int moves = 0;
  // Cells with odd column and row, which never make five for the person.
  for (int row = 1; row <= 19 && moves < 12; row += 2) {
    for (int column = 1; column <= 19 && moves < 12; column += 2) {
      const int middleX = (column - 1) * 32 + 16, middleY = (row - 1) * 24 + 12;
      ASSERT_TRUE(Eventually(atOwnSize, AnswerMs));
      if (marked(middleX, middleY)) continue;  // the computer took it
      SCOPED_TRACE("cell (" + std::to_string(column) + ", " + std::to_string(row) + ")");
      window_->Resize(Width, Height);
      window_->Resize(PictureWidth, PictureHeight);
      window_->MovePointer(middleX, middleY);
      window_->PressButton(1);
      window_->Sync();
      NoteGesture();
      Pause(HeldMs);
      LetTheGameRun();  // a game kept off the processor meanwhile has not looked yet
      window_->ReleaseButton(1);
      window_->Sync();
      ASSERT_TRUE(Eventually([&] { return atOwnSize() && marked(middleX, middleY); }, AnswerMs))
          << "the press was lost";
      std::string line;
      ASSERT_FALSE(game_->ReadLine(line, 0)) << "the game ended: " << line;
      ++moves;
    }
  }
  EXPECT_EQ(moves, 12);
}

}  // namespace
