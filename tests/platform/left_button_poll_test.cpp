// The game's poll of the left button over the shared input state: what it
// answers to the facts that a window's thread hands in, batch by batch; that
// every press the window system hands over with its release, or while the game
// waits, reaches the move; and that a waiting poll rests until something changes.
// The game's polls are played here as the game makes them: the turn's poll
// for a press, the move's poll for it, where it went down, the move's poll for
// the release. Their rests last until a change wakes them (wake_limit.h).
#include "input_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "wake_limit.h"

namespace {

bool Eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + WakeLimit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class LeftButtonPoll : public LongRests {};

// --- scripts: facts from the window's thread and the game's polls, in order ---

enum class Do { Batch, Press, Release, Held, Cursor, KeptOff, Poll, PollRests, Mouse };

struct Act {
  Do what;
  int32_t a = 0, b = 0, c = 0;  // x, y, button; or the answer expected
};

Act Batch() { return {Do::Batch}; }
Act Press(int32_t x, int32_t y, int32_t button = ButtonLeft) { return {Do::Press, x, y, button}; }
Act Release(int32_t x, int32_t y, int32_t button = ButtonLeft) { return {Do::Release, x, y, button}; }
Act Held(int32_t buttons) { return {Do::Held, buttons}; }
Act Cursor(int32_t x, int32_t y) { return {Do::Cursor, x, y}; }
Act KeptOffTheProcessor(int32_t ms) { return {Do::KeptOff, ms}; }
// A poll that looks at once; one that first rests, as nothing can change its answer.
Act Poll(bool down) { return {Do::Poll, down ? 1 : 0}; }
Act PollRests(bool down) { return {Do::PollRests, down ? 1 : 0}; }
Act Mouse(int32_t x, int32_t y, int32_t buttons) { return {Do::Mouse, x, y, buttons}; }

std::string Mismatch(size_t step, const std::string& what) { return "step " + std::to_string(step) + ": " + what; }

// Whether the poll of a script rested: on this one thread nothing could wake
// it, so the script's poll only notes that it would have rested.
bool Rested = false;
void NoteRest() { Rested = true; }

// Plays the script on this thread; empty when every poll and mouse reading
// answered as the script expects, else the first that did not.
std::string Play(const std::vector<Act>& script) {
  for (size_t i = 0; i < script.size(); ++i) {
    const Act& act = script[i];
    switch (act.what) {
      case Do::Batch: BeginInputBatch(); break;
      case Do::Press: TakeButtonPress(act.c, act.a, act.b); break;
      case Do::Release: TakeButtonRelease(act.c, act.a, act.b); break;
      case Do::Held: TakeButtonsHeld(act.a); break;
      case Do::Cursor: SetCursorPosition(act.a, act.b); break;
      case Do::KeptOff: std::this_thread::sleep_for(std::chrono::milliseconds(act.a)); break;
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
        int32_t x = 0, y = 0;
        CursorPosition(x, y);
        const int32_t buttons = HeldButtons();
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
      {"however long the game is kept off the processor before it looks",
       {Batch(), Press(40, 30), Release(40, 30), KeptOffTheProcessor(60),  //
        Poll(true), Poll(true), Mouse(40, 30, 1), Poll(false)}},
      {"a click that came in two batches while the game was busy is never seen",
       {Batch(), Press(40, 30), Batch(), Release(40, 30), Poll(false), Mouse(40, 30, 0)}},
      {"nor is the rest of one that a busy game looked at once: the button is a state",
       {Batch(), Press(40, 30), Poll(true), Batch(), Release(50, 60), Poll(false), Mouse(50, 60, 0)}},
      {"a press after a release lost outside the window is seen as a new one",
       {Batch(), Press(10, 10), Poll(true), Poll(true), Poll(true),  //
        Batch(), Held(0), Press(50, 50), Poll(false), Poll(true), Poll(true), Mouse(50, 50, 1)}},
      {"two whole clicks in one batch: the first reaches the move, the second is a press held through the redraw",
       {Batch(), Press(10, 10), Release(10, 10), Press(70, 70), Release(70, 70),  //
        Poll(true), Poll(true), Mouse(10, 10, 1), Poll(false), Poll(true), Mouse(70, 70, 1), Poll(true),
        Poll(false), Poll(false), Mouse(70, 70, 0)}},
      {"a click in a later batch waits behind one that is held back",
       {Batch(), Press(10, 10), Release(10, 10), Batch(), Press(70, 70), Release(80, 80),  //
        Poll(true), Poll(true), Mouse(10, 10, 1), Poll(false), Poll(true), Poll(true), Mouse(70, 70, 1),
        Poll(false), Mouse(80, 80, 0)}},
      {"more whole clicks than can wait: the newest go whole, and the button ends up",
       {Batch(), Press(1, 1), Release(1, 1), Press(2, 2), Release(2, 2), Press(3, 3), Release(3, 3), Press(4, 4),
        Release(4, 4), Cursor(9, 9),  //
        Poll(true), Poll(true), Mouse(1, 1, 1), Poll(false), Poll(true), Mouse(2, 2, 1), Poll(true), Poll(false),
        Poll(false), Mouse(9, 9, 0)}},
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
        Poll(true), Poll(true), Poll(false), Mouse(10, 10, 0)}},
  };
  for (const Script& script : scripts) {
    ResetInputState();
    EXPECT_EQ(Play(script.acts), "") << script.name;
  }
}

// --- with the game's polls on a thread of their own ---

// The game waiting for a press: polls until the left button is down.
class WaitingGame {
 public:
  WaitingGame() : done_(std::async(std::launch::async, [this] {
                    while (!PollLeftButton()) ++polls_;
                  })) {}
  ~WaitingGame() {
    if (done_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return;
    BeginInputBatch();
    TakeButtonPress(ButtonLeft, 0, 0);
    ExpectWokenInTime(done_, "the waiting game did not end at its press");
  }
  void ExpectAnswered(const std::string& what) { ExpectWokenInTime(done_, what); }
  long Polls() const { return polls_.load(); }

 private:
  std::atomic<long> polls_{0};
  std::future<void> done_;
};

// Each change that a waiting poll may care about wakes it: the others look
// once and rest again, the left button ends the wait.
TEST_F(LeftButtonPoll, AWaitingPollRestsUntilAChangeWakesIt) {
  WaitingGame game;
  ASSERT_TRUE(Eventually(GamePollRests));
  long before = game.Polls();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(game.Polls(), before) << "the resting poll looked again with nothing changed";
  const auto wakesAndRestsAgain = [&](const char* what, const std::function<void()>& change) {
    before = game.Polls();
    change();
    EXPECT_TRUE(Eventually([&] { return game.Polls() > before; })) << what << " did not wake the poll";
    EXPECT_TRUE(Eventually(GamePollRests)) << "the poll did not rest again after " << what;
  };
  const uint8_t key = 'a';
  wakesAndRestsAgain("a key", [&] { QueueKeyChars(&key, 1); });
  BeginInputBatch();
  wakesAndRestsAgain("the right button's press", [] { TakeButtonPress(ButtonRight, 1, 1); });
  wakesAndRestsAgain("the right button let go elsewhere", [] { TakeButtonsHeld(0); });
  TakeButtonPress(ButtonLeft, 7, 8);
  game.ExpectAnswered("the left button's press did not wake the poll");
}

// The program's own longest rest: a safety net that has the poll look again
// even if a wake-up were lost. A poll without pause makes millions of looks
// in a second; one that rests 50 ms at most, about twenty.
TEST(LeftButtonPollInTheProgram, ARestWithNothingChangedEndsWithinTheSafetyNet) {
  ResetInputState();
  WaitingGame game;
  ASSERT_TRUE(Eventually(GamePollRests));
  const long before = game.Polls();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long looks = game.Polls() - before;
  EXPECT_GE(looks, 5) << "the rest outlasts its safety net";
  EXPECT_LE(looks, 40) << "the poll rests less than it should";
}

// The replayed sequence of the scripts above, with the program's poll on a
// thread of its own: its rest would wait for a change that has come already.
TEST_F(LeftButtonPoll, AReleaseHeldBehindAClickIsSeenWithoutARest) {
  BeginInputBatch();
  TakeButtonPress(ButtonLeft, 10, 10);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(PollLeftButton());
  BeginInputBatch();
  TakeButtonRelease(ButtonLeft, 10, 10);
  BeginInputBatch();
  TakeButtonPress(ButtonLeft, 20, 20);
  TakeButtonRelease(ButtonLeft, 20, 20);
  std::vector<bool> answers;
  auto polls = std::async(std::launch::async, [&] {
    for (int i = 0; i < 3; ++i) answers.push_back(PollLeftButton());
  });
  ExpectWokenInTime(polls, "the poll rested with the release due");
  EXPECT_EQ(answers, (std::vector<bool>{true, true, false}));
}

// The game rests, waiting for a press. The turn's poll sees one; its release
// comes in a batch of its own before the move's poll: the move still finds the
// button down, where it went down, as a poll without pause would have.
TEST_F(LeftButtonPoll, AReleaseBetweenTheTurnsPollAndTheMovesWaitsForTheMove) {
  std::promise<void> turnSawIt, released;
  std::future<void> releaseTaken = released.get_future();
  std::future<void> turnSaw = turnSawIt.get_future();
  bool moveSawIt = false;
  int32_t x = 0, y = 0;
  std::thread game([&] {
    while (!PollLeftButton()) {
    }
    turnSawIt.set_value();
    releaseTaken.wait();
    moveSawIt = PollLeftButton();
    CursorPosition(x, y);
    while (PollLeftButton()) {
    }
  });
  ASSERT_TRUE(Eventually(GamePollRests));
  BeginInputBatch();
  TakeButtonPress(ButtonLeft, 100, 50);
  ExpectWokenInTime(turnSaw, "the press did not wake the turn's poll");
  BeginInputBatch();
  TakeButtonRelease(ButtonLeft, 300, 300);
  released.set_value();
  game.join();
  EXPECT_TRUE(moveSawIt);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
}

// Moves played by a game thread that is busy for a random while between its
// polls, as when it draws, against clicks handed in as fast as it takes them:
// a press with its release in one batch whenever, or in two batches while the
// game rests. Every click makes its move, where it went down.
TEST_F(LeftButtonPoll, EveryPromisedClickReachesAMove) {
  constexpr int Clicks = 300;
  // Shared with the game's thread, which a lost click leaves waiting for ever.
  struct Moves {
    std::vector<int32_t> at;
    std::atomic<int> count{0};
  };
  const auto played = std::make_shared<Moves>();
  std::vector<int32_t>& moves = played->at;
  std::atomic<int>& moveCount = played->count;
  std::thread game([played] {
    std::minstd_rand random(7);
    const auto busy = [&] {
      const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(random() % 300);
      while (std::chrono::steady_clock::now() < until) {
      }
    };
    for (int move = 0; move < Clicks; ++move) {
      while (!PollLeftButton()) {  // the turn's poll
      }
      while (!PollLeftButton()) {  // the move's
      }
      int32_t x = 0, y = 0;
      CursorPosition(x, y);
      played->at.push_back(x);
      while (PollLeftButton()) {
      }
      busy();  // the board drawn
      while (PollLeftButton()) {  // the turn's poll for the release
      }
      played->count = move + 1;
      busy();  // the computer's move drawn
    }
  });
  std::minstd_rand random(11);
  int lost = -1;
  for (int click = 0; click < Clicks && lost < 0; ++click) {
    if (random() % 2 == 0) {
      BeginInputBatch();
      TakeButtonPress(ButtonLeft, click, 0);
      TakeButtonRelease(ButtonLeft, click, 0);
    } else {
      if (!Eventually(GamePollRests)) lost = click;
      BeginInputBatch();
      TakeButtonPress(ButtonLeft, click, 0);
      BeginInputBatch();
      TakeButtonRelease(ButtonLeft, click, 0);
    }
    if (!Eventually([&] { return moveCount.load() == click + 1; })) lost = click;
  }
  // The game's thread waits for a press that will not come.
  if (lost >= 0) FailAndEndHere("click " + std::to_string(lost) + " was lost, or its wake-up");
  game.join();
  for (int click = 0; click < Clicks; ++click) ASSERT_EQ(moves[size_t(click)], click);
}

}  // namespace
