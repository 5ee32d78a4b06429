// The input state shared by the window's event thread and the game thread:
// key queue order and overflow, buttons, cursor, and their use across threads.
#include "input_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstddef>
#include <future>
#include <thread>
#include <vector>

#include "wake_limit.h"

namespace {

using Bytes = std::vector<uint8_t>;

class InputState : public LongRests {};

// A press or release of one button, in a batch of its own.
void SetButton(int32_t button, bool down) {
  BeginInputBatch();
  if (down) {
    TakeButtonPress(button, 0, 0);
  } else {
    TakeButtonRelease(button, 0, 0);
  }
}

void QueueChar(uint8_t c) { QueueKeyChars(&c, 1); }

void QueuePair(uint8_t code) {
  const uint8_t pair[2] = {0, code};
  QueueKeyChars(pair, 2);
}

void QueueUnit(const Bytes& unit) { QueueKeyChars(unit.data(), static_cast<int>(unit.size())); }

// Takes every waiting character; never blocks.
Bytes TakeAll() {
  Bytes taken;
  while (HasKeyChar() && taken.size() < 100) taken.push_back(TakeKeyChar());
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
  SetCursorPosition(12, 34);
  QueueChar('a');
  ResetInputState();
  int32_t x = -1, y = -1;
  CursorPosition(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(HeldButtons(), 0);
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
  ASSERT_EQ(TakeKeyChar(), 0);
  QueueSingles({200, 201});  // the second overflows: the oldest whole unit, 1, goes
  EXPECT_EQ(TakeAll(), Concat({{72}, Singles(2, 29), {200, 201}}));

  QueuePair(72);
  QueuePair(73);
  QueueSingles(Singles(1, 27));
  ASSERT_EQ(TakeKeyChar(), 0);
  QueuePair(80);  // overflows: the pair 0,73 behind the waiting 72 goes whole
  EXPECT_EQ(TakeAll(), Concat({{72}, Singles(1, 27), {0, 80}}));
}

TEST_F(InputState, MalformedInputIsIgnored) {
  const uint8_t loneZero[1] = {0};
  const uint8_t zeroCode[2] = {0, 0};
  const uint8_t escapeCode[2] = {0, 27};
  const uint8_t noLeadingZero[2] = {'a', 'b'};
  const uint8_t three[3] = {'a', 'b', 'c'};
  QueueKeyChars(loneZero, 1);
  QueueKeyChars(zeroCode, 2);
  QueueKeyChars(escapeCode, 2);
  QueueKeyChars(noLeadingZero, 2);
  QueueKeyChars(three, 3);
  QueueKeyChars(three, 0);
  QueueKeyChars(three, -1);
  QueueKeyChars(nullptr, 1);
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
    SetCursorPosition(p[0], p[1]);
    int32_t x = 1, y = 1;
    CursorPosition(x, y);
    EXPECT_EQ(x, p[0]);
    EXPECT_EQ(y, p[1]);
  }
}

// --- across threads ---

// The wait for a key has no safety net: only the key's wake-up ends it.
TEST_F(InputState, AReaderWaitingForAKeyIsWokenWhenOneIsQueued) {
  std::atomic<bool> taken{false};
  Bytes got;
  std::future<void> reader = std::async(std::launch::async, [&] {
    for (int i = 0; i < 3; ++i) got.push_back(TakeKeyChar());
    taken = true;
  });
  // Give the reader time to start waiting; the checks hold however long it takes.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(taken) << "TakeKeyChar returned with nothing queued";
  QueueChar('x');
  QueuePair(75);
  ExpectWokenInTime(reader, "the queued keys did not wake the reader");
  EXPECT_EQ(got, (Bytes{'x', 0, 75}));
  EXPECT_FALSE(HasKeyChar());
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
  Bytes sent;
  for (int i = 0; i < Units; ++i) {
    const Bytes unit = StreamUnit(i);
    sent.insert(sent.end(), unit.begin(), unit.end());
  }
  std::atomic<size_t> consumed{0};
  std::thread producer([&] {
    size_t queued = 0;
    for (int i = 0; i < Units; ++i) {
      const Bytes unit = StreamUnit(i);
      // Wait until the unit fits, so nothing is ever dropped.
      while (queued + unit.size() - consumed.load() > static_cast<size_t>(KeyQueueCapacity)) {
        std::this_thread::yield();
      }
      QueueUnit(unit);
      queued += unit.size();
    }
  });
  Bytes received;
  received.reserve(sent.size());
  while (received.size() < sent.size()) {
    if (HasKeyChar()) {
      received.push_back(TakeKeyChar());
      consumed.fetch_add(1);
    } else {
      std::this_thread::yield();
    }
  }
  producer.join();
  EXPECT_FALSE(HasKeyChar());
  EXPECT_EQ(received, sent);
}

TEST_F(InputState, AnOverflowingStreamKeepsOrderAndWholePairs) {
  constexpr int Units = 20000;
  std::vector<Bytes> sent;
  for (int i = 0; i < Units; ++i) sent.push_back(StreamUnit(i));
  std::atomic<bool> done{false};
  std::thread producer([&] {
    for (const Bytes& unit : sent) QueueUnit(unit);
    done = true;
  });
  Bytes chars;
  chars.reserve(static_cast<size_t>(Units) * 2);
  for (;;) {
    const bool finished = done.load();
    while (HasKeyChar()) chars.push_back(TakeKeyChar());
    if (finished) break;
    std::this_thread::yield();
  }
  producer.join();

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

TEST_F(InputState, TheCursorIsReadAsOneUpdateOnAnotherThread) {
  constexpr int32_t Updates = 200000;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int32_t k = 1; k <= Updates; ++k) SetCursorPosition(k, -k);
    done = true;
  });
  int32_t lastX = 0;
  int mismatches = 0, backwards = 0;
  int32_t x = 0, y = 0;
  for (;;) {
    const bool finished = done.load();
    CursorPosition(x, y);
    if (x != -y) ++mismatches;
    if (x < lastX) ++backwards;
    lastX = x;
    if (finished) break;
  }
  writer.join();
  EXPECT_EQ(mismatches, 0) << "x and y came from different updates";
  EXPECT_EQ(backwards, 0) << "the cursor went back to an older update";
  EXPECT_EQ(x, Updates);
  EXPECT_EQ(y, -Updates);
}

TEST_F(InputState, ButtonChangesAreSeenOnAnotherThread) {
  struct Step {
    bool down;
    int32_t button;
    int32_t held;
  };
  const Step steps[] = {{true, ButtonLeft, 1},   {true, ButtonRight, 3}, {true, ButtonMiddle, 7},
                        {false, ButtonLeft, 6},  {false, ButtonMiddle, 2}, {true, ButtonLeft, 3},
                        {false, ButtonRight, 1}, {false, ButtonLeft, 0}};
  constexpr int Rounds = 500;
  std::atomic<int> seen{-1};  // index of the last step the reader has seen
  std::thread writer([&] {
    int index = 0;
    for (int round = 0; round < Rounds; ++round) {
      for (const Step& s : steps) {
        SetButton(s.button, s.down);
        while (seen.load() != index) std::this_thread::yield();
        ++index;
      }
    }
  });
  int unexpected = 0;
  int32_t before = 0;
  int index = 0;
  for (int round = 0; round < Rounds; ++round) {
    for (const Step& s : steps) {
      int32_t held;
      // Until the change shows, only the state before it may be read.
      while ((held = HeldButtons()) != s.held) {
        if (held != before) ++unexpected;
        std::this_thread::yield();
      }
      before = s.held;
      seen.store(index++);
    }
  }
  writer.join();
  EXPECT_EQ(unexpected, 0);
  EXPECT_EQ(HeldButtons(), 0);
}

}  // namespace
