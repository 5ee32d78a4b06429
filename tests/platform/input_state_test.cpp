// The input state between the window system's code and the game's polls:
// key queue order and overflow, interleaved with the reads, buttons, cursor.
#include "input_state.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class InputState : public ::testing::Test {
 protected:
  void SetUp() override { ResetInputState(); }
  void TearDown() override { ResetInputState(); }
};

// A press or release of one button, in a batch of its own.
void SetButton(int32_t button, bool down) {
  BeginInputBatch();
  if (down) {
    OnButtonPress(button, 0, 0);
  } else {
    OnButtonRelease(button, 0, 0);
  }
}

void QueueChar(uint8_t c) { OnKeyChars(&c, 1); }

void QueuePair(uint8_t code) {
  const uint8_t pair[2] = {0, code};
  OnKeyChars(pair, 2);
}

void QueueUnit(const Bytes& unit) { OnKeyChars(unit.data(), static_cast<int>(unit.size())); }

// Takes every waiting character; never blocks.
Bytes TakeAll() {
  Bytes taken;
  while (HasKeyChar() && taken.size() < 100) taken.push_back(NextKeyChar());
  return taken;
}

Bytes Singles(uint8_t first, uint8_t last) {
  Bytes chars;
  for (int c = first; c <= last; ++c) chars.push_back(static_cast<uint8_t>(c));
  return chars;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Queues each character of `chars` on its own.
void QueueSingles(const Bytes& chars) {
  for (uint8_t c : chars) QueueChar(c);
}

TEST_F(InputState, ResetGivesTheStartState) {
  SetButton(ButtonLeft, true);
  OnCursorMoved(12, 34);
  QueueChar('a');
  ResetInputState();
  int32_t x = -1, y = -1, buttons = -1;
  ReadMouse(x, y, buttons);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(buttons, 0);
  EXPECT_FALSE(HasKeyChar());
}

TEST_F(InputState, KeysComeOutInTypingOrder) {
  QueueChar('a');
  QueuePair(72);
  QueueChar('b');
  QueuePair(59);
  QueueChar(27);
  EXPECT_TRUE(HasKeyChar());
  EXPECT_EQ(TakeAll(), (Bytes{'a', 0, 72, 'b', 0, 59, 27}));
  EXPECT_FALSE(HasKeyChar());
}

TEST_F(InputState, ABurstOfFortyKeepsTheNewestThirtyOne) {
  QueueSingles(Singles(1, 40));
  EXPECT_EQ(TakeAll(), Singles(10, 40));
}

TEST_F(InputState, OverflowDropsOldestUnitsAndKeepsPairsWhole) {
  struct Case {
    const char* name;
    std::vector<Bytes> units;
    Bytes expected;
  };
  std::vector<Case> cases;
  {
    // 0,72 + 29 singles is full; one more single drops the whole pair.
    Case c{"single drops the oldest pair", {{0, 72}}, Concat({Singles(1, 30)})};
    for (uint8_t i = 1; i <= 30; ++i) c.units.push_back({i});
    cases.push_back(c);
  }
  {
    Case c{"pair into a full queue of singles", {}, Concat({Singles(3, 31), {0, 80}})};
    for (uint8_t i = 1; i <= 31; ++i) c.units.push_back({i});
    c.units.push_back({0, 80});
    cases.push_back(c);
  }
  {
    Case c{"pair drops the oldest pair", {{0, 72}}, Concat({Singles(1, 29), {0, 80}})};
    for (uint8_t i = 1; i <= 29; ++i) c.units.push_back({i});
    c.units.push_back({0, 80});
    cases.push_back(c);
  }
  {
    // Dropping the single frees only one place, so the pair behind it goes too.
    Case c{"pair drops a single and the pair behind it", {{100}, {0, 72}},
           Concat({Singles(1, 28), {0, 80}})};
    for (uint8_t i = 1; i <= 28; ++i) c.units.push_back({i});
    c.units.push_back({0, 80});
    cases.push_back(c);
  }
  {
    Case c{"pairs only keep the newest fifteen", {}, {}};
    for (uint8_t code = 101; code <= 120; ++code) c.units.push_back({0, code});
    for (uint8_t code = 106; code <= 120; ++code) c.expected.insert(c.expected.end(), {0, code});
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    ResetInputState();
    for (const Bytes& unit : c.units) QueueUnit(unit);
    EXPECT_EQ(TakeAll(), c.expected) << c.name;
  }
}

TEST_F(InputState, TheCodeOfAHalfTakenPairIsNeverDropped) {
  QueuePair(72);
  QueueSingles(Singles(1, 29));
  ASSERT_EQ(NextKeyChar(), 0);
  QueueSingles({200, 201});  // the second overflows: the oldest whole unit, 1, goes
  EXPECT_EQ(TakeAll(), Concat({{72}, Singles(2, 29), {200, 201}}));

  QueuePair(72);
  QueuePair(73);
  QueueSingles(Singles(1, 27));
  ASSERT_EQ(NextKeyChar(), 0);
  QueuePair(80);  // overflows: the pair 0,73 behind the waiting 72 goes whole
  EXPECT_EQ(TakeAll(), Concat({{72}, Singles(1, 27), {0, 80}}));
}

TEST_F(InputState, MalformedInputIsIgnored) {
  const uint8_t loneZero[1] = {0};
  const uint8_t zeroCode[2] = {0, 0};
  const uint8_t escapeCode[2] = {0, 27};
  const uint8_t noLeadingZero[2] = {'a', 'b'};
  const uint8_t three[3] = {'a', 'b', 'c'};
  OnKeyChars(loneZero, 1);
  OnKeyChars(zeroCode, 2);
  OnKeyChars(escapeCode, 2);
  OnKeyChars(noLeadingZero, 2);
  OnKeyChars(three, 3);
  OnKeyChars(three, 0);
  OnKeyChars(three, -1);
  OnKeyChars(nullptr, 1);
  EXPECT_FALSE(HasKeyChar());
}

TEST_F(InputState, HeldButtonsIsTheSumOfTheButtonsDown) {
  struct Step {
    bool down;
    int32_t button;
    int32_t held;
  };
  const Step steps[] = {
      {true, ButtonLeft, 1},    {true, ButtonRight, 3}, {true, ButtonRight, 3},
      {true, ButtonMiddle, 7},  {false, ButtonRight, 5}, {false, ButtonRight, 5},
      {false, ButtonLeft, 4},   {true, ButtonLeft, 5},  {false, ButtonMiddle, 1},
      {false, ButtonLeft, 0},
  };
  EXPECT_EQ(HeldButtons(), 0);
  for (const Step& s : steps) {
    SetButton(s.button, s.down);
    EXPECT_EQ(HeldButtons(), s.held) << (s.down ? "down " : "up ") << s.button;
  }
}

TEST_F(InputState, CursorKeepsBothCoordinatesWithTheirSigns) {
  const int32_t positions[][2] = {{639, 479}, {-1, 0},        {0, -1},       {-5, -7},
                                  {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, {0, 0}};
  for (const auto& p : positions) {
    OnCursorMoved(p[0], p[1]);
    int32_t x = 1, y = 1, buttons = 1;
    ReadMouse(x, y, buttons);
    EXPECT_EQ(x, p[0]);
    EXPECT_EQ(y, p[1]);
  }
}

// --- the queue taken from while it fills, as the game's reads interleave
// with what each look hands in ---

TEST_F(InputState, NothingWaitingGivesNothing) {
  EXPECT_FALSE(HasKeyChar());
  EXPECT_EQ(NextKeyChar(), 0);
  QueueChar('x');
  EXPECT_EQ(NextKeyChar(), 'x');
  EXPECT_EQ(NextKeyChar(), 0);
}

// Unit i of a stream: mostly single characters, every third a pair. Single
// characters are 1..126 and pair codes 128..200, so a code found without its
// 0 in front, or a 0 followed by a single, shows a broken pair.
Bytes StreamUnit(int i) {
  if (i % 3 == 2) return {0, static_cast<uint8_t>(128 + i % 73)};
  return {static_cast<uint8_t>(1 + i % 126)};
}

TEST_F(InputState, AStreamWithinTheCapacityArrivesCompleteAndInOrder) {
  constexpr int Units = 3000;
  Bytes sent, received;
  std::minstd_rand random(3);
  size_t queued = 0;
  for (int i = 0; i < Units; ++i) {
    const Bytes unit = StreamUnit(i);
    sent.insert(sent.end(), unit.begin(), unit.end());
    // Taken from until the unit fits, so nothing is ever dropped.
    while (queued + unit.size() - received.size() > static_cast<size_t>(KeyQueueCapacity) ||
           (HasKeyChar() && random() % 3 == 0)) {
      received.push_back(NextKeyChar());
    }
    QueueUnit(unit);
    queued += unit.size();
  }
  while (HasKeyChar()) received.push_back(NextKeyChar());
  EXPECT_EQ(received, sent);
}

TEST_F(InputState, AnOverflowingStreamKeepsOrderAndWholePairs) {
  constexpr int Units = 20000;
  std::vector<Bytes> sent;
  for (int i = 0; i < Units; ++i) sent.push_back(StreamUnit(i));
  // The reader falls behind: a few characters taken now and then, at times
  // the 0 of a pair without its code yet.
  std::minstd_rand random(5);
  Bytes chars;
  for (const Bytes& unit : sent) {
    QueueUnit(unit);
    if (random() % 8 == 0) {
      for (int taken = int(random() % 3); taken > 0 && HasKeyChar(); --taken) chars.push_back(NextKeyChar());
    }
  }
  while (HasKeyChar()) chars.push_back(NextKeyChar());

  // Regroup into units, checking every pair on the way.
  std::vector<Bytes> received;
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] == 0) {
      ASSERT_LT(i + 1, chars.size()) << "a 0 came last, without its code";
      ASSERT_GE(chars[i + 1], 128) << "a 0 followed by a single character at " << i;
      received.push_back({0, chars[i + 1]});
      ++i;
    } else {
      ASSERT_LT(chars[i], 128) << "a pair code without its 0 at " << i;
      received.push_back({chars[i]});
    }
  }
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.back(), sent.back()) << "the newest unit was dropped";
  // What arrived is the sent stream with units left out, never reordered.
  size_t next = 0;
  for (size_t r = 0; r < received.size(); ++r) {
    while (next < sent.size() && sent[next] != received[r]) ++next;
    ASSERT_LT(next, sent.size()) << "unit " << r << " arrived out of order";
    ++next;
  }
}

}  // namespace
