// The game's poll of the left button over the shared input state: what it
// answers to the facts that a window hands in, look by look; that every press
// the window system hands over with its release, or while the game waits,
// reaches the move; and that a waiting poll rests in its look while nothing
// can change its answer. The game's polls are played here as the game makes
// them: the turn's poll for a press, the move's poll for it, where it went
// down (ReadMouseState), the move's poll for the release, and after the move
// the turn's poll for the release.
#include "input_state.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

class LeftButtonPoll : public ::testing::Test {
 protected:
  void SetUp() override { ResetInputState(); }
  void TearDown() override { ResetInputState(); }
};

// --- scripts: facts from the window's events and the game's polls, in order ---

enum class Do { Batch, Press, Release, Held, Cursor, Poll, PollRests, Mouse };

struct Act {
  Do what;
  int32_t a = 0, b = 0, c = 0;  // x, y, button; or the answer expected
};

Act Batch() { return {Do::Batch}; }
Act Press(int32_t x, int32_t y, int32_t button = ButtonLeft) { return {Do::Press, x, y, button}; }
Act Release(int32_t x, int32_t y, int32_t button = ButtonLeft) { return {Do::Release, x, y, button}; }
Act Held(int32_t buttons) { return {Do::Held, buttons}; }
Act Cursor(int32_t x, int32_t y) { return {Do::Cursor, x, y}; }
// A poll that looks at once; one that first rests, as nothing can change its answer.
Act Poll(bool down) { return {Do::Poll, down ? 1 : 0}; }
Act PollRests(bool down) { return {Do::PollRests, down ? 1 : 0}; }
Act Mouse(int32_t x, int32_t y, int32_t buttons) { return {Do::Mouse, x, y, buttons}; }

std::string Mismatch(size_t step, const std::string& what) { return "step " + std::to_string(step) + ": " + what; }

// Whether the poll of a script rested in its look; the script hands in what
// the window brings itself, so the look brings nothing.
bool Rested = false;
void NoteRest(int waitMs) { Rested = Rested || waitMs > 0; }

// Plays the script on this thread; empty when every poll and mouse reading
// answered as the script expects, else the first that did not.
std::string Play(const std::vector<Act>& script) {
  for (size_t i = 0; i < script.size(); ++i) {
    const Act& act = script[i];
    switch (act.what) {
      case Do::Batch: BeginInputBatch(); break;
      case Do::Press: OnButtonPress(act.c, act.a, act.b); break;
      case Do::Release: OnButtonRelease(act.c, act.a, act.b); break;
      case Do::Held: OnButtonsHeld(act.a); break;
      case Do::Cursor: OnCursorMoved(act.a, act.b); break;
      case Do::Poll:
      case Do::PollRests: {
        Rested = false;
        const bool down = PollLeftButton(NoteRest);
        if (down != (act.a != 0)) return Mismatch(i, std::string("the poll answered ") + (down ? "down" : "up"));
        if (Rested != (act.what == Do::PollRests)) {
          return Mismatch(i, Rested ? "the poll rested first" : "the poll did not rest");
        }
        break;
      }
      case Do::Mouse: {
        int32_t x = 0, y = 0, buttons = 0;
        ReadMouse(x, y, buttons);
        if (x != act.a || y != act.b || buttons != act.c) {
          return Mismatch(i, "the mouse read " + std::to_string(x) + " " + std::to_string(y) + " " +
                                 std::to_string(buttons));
        }
        break;
      }
    }
  }
  return "";
}

struct Script {
  const char* name;
  std::vector<Act> acts;
};

TEST_F(LeftButtonPoll, AnswersEachScriptAsAPollWithoutPauseWould) {
  const Script scripts[] = {
      {"a press and its release in one batch reach the move, where the press went down",
       {Batch(), Press(40, 30), Cursor(300, 200), Release(300, 200),  //
        Poll(true), Poll(true), Mouse(40, 30, 1), Poll(false), Mouse(300, 200, 0)}},
      {"a click that came in two batches while the game was busy is never seen",
       {Batch(), Press(40, 30), Batch(), Release(40, 30), Poll(false), Mouse(40, 30, 0)}},
      {"nor is the rest of one that a busy game looked at once: the button is a state",
       {Batch(), Press(40, 30), Poll(true), Batch(), Release(50, 60), Poll(false), Mouse(50, 60, 0)}},
      {"a press after a release lost outside the window is seen as a new one",
       {Batch(), Press(10, 10), Poll(true), Poll(true), Poll(true),  //
        Batch(), Held(0), Press(50, 50), Poll(false), Poll(true), Poll(true), Mouse(50, 50, 1)}},
      {"two whole clicks in one batch: the first reaches the move, the second is a press waited out after it",
       {Batch(), Press(10, 10), Release(10, 10), Press(70, 70), Release(70, 70),  //
        Poll(true), Poll(true), Mouse(10, 10, 1), Poll(false), Poll(true), Poll(true), Poll(true), Poll(false),
        Mouse(70, 70, 0)}},
      {"or, after a move on an occupied cell, the next move",
       {Batch(), Press(10, 10), Release(10, 10), Press(70, 70), Release(70, 70),  //
        Poll(true), Poll(true), Mouse(10, 10, 1), Poll(false), Poll(true), Mouse(70, 70, 1), Poll(false),
        Mouse(70, 70, 0)}},
      {"a click in a later batch waits behind one that is held back",
       {Batch(), Press(10, 10), Release(10, 10), Batch(), Press(70, 70), Release(80, 80),  //
        Poll(true), Poll(true), Mouse(10, 10, 1), Poll(false), Poll(true), Mouse(70, 70, 1), Poll(false),
        Mouse(80, 80, 0)}},
      {"more whole clicks than can wait: the newest go whole, and the button ends up",
       {Batch(), Press(1, 1), Release(1, 1), Press(2, 2), Release(2, 2), Press(3, 3), Release(3, 3), Press(4, 4),
        Release(4, 4), Cursor(9, 9),  //
        Poll(true), Poll(true), Mouse(1, 1, 1), Poll(false), Poll(true), Mouse(2, 2, 1), Poll(false), Poll(false),
        Mouse(9, 9, 0)}},
      {"a release of a press the window never had changes nothing",
       {Batch(), Release(5, 5), Poll(false), Held(0), Poll(false), Mouse(5, 5, 0)}},
      {"the poll rests once it has given one answer four times, and again after a key",
       {Batch(), Poll(false), Poll(false), Poll(false), PollRests(false), PollRests(false), Press(3, 3),
        Poll(true), Poll(true), Poll(true), Poll(true), PollRests(true)}},
      // Seen on a busy machine: the second poll of the new press rested 50 ms
      // before the held release showed, and the cross came that much later.
      {"a release, then a click in a later batch, between two polls of a long-held press: no rest before the "
       "release",
       {Batch(), Press(10, 10), Poll(true), Poll(true), Poll(true), Poll(true),  //
        Batch(), Release(10, 10), Batch(), Press(20, 20), Release(20, 20),       //
        Poll(true), Poll(true), Mouse(20, 20, 1), Poll(false)}},
      {"the other buttons show at once beside a held-back left press",
       {Batch(), Press(10, 10), Press(10, 10, ButtonRight), Press(10, 10, ButtonMiddle), Release(10, 10),
        Release(10, 10, ButtonRight), Mouse(10, 10, 5), Held(0), Mouse(10, 10, 1),  //
        Poll(true), Poll(true), Poll(true), Poll(false), Mouse(10, 10, 0)}},

  };
  for (const Script& script : scripts) {
    ResetInputState();
    EXPECT_EQ(Play(script.acts), "") << script.name;
  }
}

// --- the rest, and a whole game's clicks ---

// The look that a poll makes: what it was asked to wait, and what the window
// brings then (played from a queue of batches, each a list of facts).
struct Fact {
  bool press;
  int32_t x;
};
std::vector<int> Waits;
std::vector<std::vector<Fact>> ComesAtRest;  // one batch for each resting look
std::vector<std::vector<Fact>> ComesAtOnce;  // one batch for each look without a rest

void HandIn(std::vector<std::vector<Fact>>& batches) {
  if (batches.empty()) return;
  BeginInputBatch();
  for (const Fact& fact : batches.front()) {
    if (fact.press) {
      OnButtonPress(ButtonLeft, fact.x, 0);
    } else {
      OnButtonRelease(ButtonLeft, fact.x, 0);
    }
  }
  batches.erase(batches.begin());
}

void LookAndHandIn(int waitMs) {
  Waits.push_back(waitMs);
  HandIn(waitMs > 0 ? ComesAtRest : ComesAtOnce);
}

// A waiting poll looks without waiting first, and after the same answer a
// few times rests in its look for the longest rest at most: 50 ms in the
// program, where only a change's arrival can end it sooner.
TEST_F(LeftButtonPoll, AWaitingPollRestsInItsLookForTheLongestRestAtMost) {
  EXPECT_EQ(LongestRestMs(), 50);
  Waits.clear();
  ComesAtRest.clear();
  ComesAtOnce.clear();
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(PollLeftButton(LookAndHandIn));
  EXPECT_EQ(Waits, (std::vector<int>{0, 0, 0, 0, 50, 0, 50, 0, 50}));
  // What comes in the rest is the answer at once.
  ComesAtRest = {{{true, 7}}};
  EXPECT_TRUE(PollLeftButton(LookAndHandIn));
  SetLongestRestForTests(600000);
  EXPECT_EQ(LongestRestMs(), 600000);
}

// Moves played as the game plays them, with the game busy drawing between its
// polls, against clicks that come whole in one look (the window handed them
// over together), or pressed and released in two looks while the game rests.
// Every click makes its move, where it went down.
TEST_F(LeftButtonPoll, EveryPromisedClickReachesAMove) {
  constexpr int Clicks = 300;
  std::minstd_rand random(11);
  int click = 0;
  std::vector<int32_t> moves;
  const auto nextClick = [&] {
    if (click >= Clicks) return;
    if (random() % 2 == 0) {
      ComesAtOnce.push_back({{true, click}, {false, click}});
    } else {
      ComesAtRest.push_back({{true, click}});
      ComesAtRest.push_back({{false, click}});
    }
    ++click;
  };
  // Polls until the poll answers `down`; false when a thousand polls did not
  // (the window has nothing more to bring by then).
  const auto pollUntil = [](bool down) {
    for (int polls = 0; polls < 1000; ++polls) {
      if (PollLeftButton(LookAndHandIn) == down) return true;
    }
    return false;
  };
  ComesAtRest.clear();
  ComesAtOnce.clear();
  nextClick();
  for (int move = 0; move < Clicks; ++move) {
    SCOPED_TRACE("click " + std::to_string(move));
    ASSERT_TRUE(pollUntil(true)) << "the turn's poll never saw the press";
    ASSERT_TRUE(pollUntil(true)) << "the move's poll never saw the press";
    int32_t x = 0, y = 0, buttons = 0;
    ReadMouse(x, y, buttons);
    moves.push_back(x);
    ASSERT_TRUE(pollUntil(false)) << "the move's poll never saw the release";
    ASSERT_TRUE(pollUntil(false)) << "the turn's poll, after the board is drawn, never saw the release";
    nextClick();  // made while the computer's move is drawn, seen at the game's next look
  }
  for (int i = 0; i < Clicks; ++i) ASSERT_EQ(moves[size_t(i)], i);
}

}  // namespace
