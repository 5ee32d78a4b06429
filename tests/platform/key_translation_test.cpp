// Key-downs and typed text turned into the characters the game reads.
#include "key_translation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Runs one key-down through TranslateKeyDown and returns just the bytes it reported, so a test can
// compare count and content in one step. The defaults stand for a key pressed with no letter and
// no Ctrl.
Bytes KeyDown(NamedKey key, char letter = 0, bool ctrl = false) {
  // The 0xAA filler occurs in no expected result, so a count that claims more bytes than were
  // written shows up as a mismatch.
  uint8_t out[MaxKeyChars] = {0xAA, 0xAA};
  const int count = TranslateKeyDown(key, letter, ctrl, out);
  EXPECT_GE(count, 0);
  EXPECT_LE(count, MaxKeyChars);
  // A failed EXPECT does not stop the function, so the count is clamped here to keep the range
  // inside the buffer.
  return Bytes(out, out + (count < 0 ? 0 : count > MaxKeyChars ? MaxKeyChars : count));
}

struct KeyCase {
  const char* name;
  NamedKey key;
  Bytes expected;
};

// A key gives either one character or a 0 followed by a code. The codes run on from 59 for F1 to
// 68 for F10, then jump to 133 and 134, so F11 and F12 cannot be reached by counting on from F1.
const KeyCase KeyCases[] = {
    {"Escape", NamedKey::Escape, {27}},
    {"Enter", NamedKey::Enter, {13}},
    {"Backspace", NamedKey::Backspace, {8}},
    {"Tab", NamedKey::Tab, {9}},
    {"Home", NamedKey::Home, {0, 71}},
    {"Up", NamedKey::Up, {0, 72}},
    {"PageUp", NamedKey::PageUp, {0, 73}},
    {"Left", NamedKey::Left, {0, 75}},
    {"Right", NamedKey::Right, {0, 77}},
    {"End", NamedKey::End, {0, 79}},
    {"Down", NamedKey::Down, {0, 80}},
    {"PageDown", NamedKey::PageDown, {0, 81}},
    {"Insert", NamedKey::Insert, {0, 82}},
    {"Delete", NamedKey::Delete, {0, 83}},
    {"F1", NamedKey::F1, {0, 59}},
    {"F2", NamedKey::F2, {0, 60}},
    {"F3", NamedKey::F3, {0, 61}},
    {"F4", NamedKey::F4, {0, 62}},
    {"F5", NamedKey::F5, {0, 63}},
    {"F6", NamedKey::F6, {0, 64}},
    {"F7", NamedKey::F7, {0, 65}},
    {"F8", NamedKey::F8, {0, 66}},
    {"F9", NamedKey::F9, {0, 67}},
    {"F10", NamedKey::F10, {0, 68}},
    {"F11", NamedKey::F11, {0, 133}},
    {"F12", NamedKey::F12, {0, 134}},
};

TEST(TranslateKeyDown, EveryNamedKeyGivesItsCharacterOrScanCodePair) {
  for (const KeyCase& c : KeyCases) {
    EXPECT_EQ(KeyDown(c.key), c.expected) << c.name;
    // Neither a held Ctrl nor a stray letter changes a named key.
    EXPECT_EQ(KeyDown(c.key, 'q', true), c.expected) << c.name << " with Ctrl+q";
  }
}

TEST(TranslateKeyDown, CtrlWithALetterGivesItsControlCharacter) {
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    // Ctrl+a gives 1 and Ctrl+z gives 26. Ctrl+h, Ctrl+i and Ctrl+m therefore give 8, 9 and 13,
    // the same bytes as Backspace, Tab and Enter.
    EXPECT_EQ(KeyDown(NamedKey::Other, letter, true), Bytes{static_cast<uint8_t>(letter - 'a' + 1)})
        << "Ctrl+" << letter;
  }
}

TEST(TranslateKeyDown, AValueOutsideTheNamedKeysGivesNothing) {
  // The first value lies just past F12, so a key added behind F12 would land in this list.
  for (const int value : {int(NamedKey::F12) + 1, 200, -1}) {
    EXPECT_EQ(KeyDown(static_cast<NamedKey>(value)), Bytes{}) << value;
    // Ctrl+c would give 3 with NamedKey::Other; an unknown key value must not fall through to that
    // path.
    EXPECT_EQ(KeyDown(static_cast<NamedKey>(value), 'c', true), Bytes{}) << value << " with Ctrl+c";
  }
}

TEST(TranslateKeyDown, OtherKeysGiveNothingBecauseTheirCharacterComesAsText) {
  struct Case {
    char letter;
    bool ctrl;
  };
  // The backquote (96) and the brace (123) are the neighbours of 'a' (97) and 'z' (122), so they
  // catch a range check that is off by one. A capital letter with Ctrl gives nothing either.
  const Case cases[] = {{'a', false}, {'z', false}, {0, false}, {0, true},
                        {'A', true},  {'1', true},  {'`', true}, {'{', true}};
  for (const Case& c : cases) {
    EXPECT_EQ(KeyDown(NamedKey::Other, c.letter, c.ctrl), Bytes{})
        << "letter " << int(c.letter) << " ctrl " << c.ctrl;
  }
}

// The text goes in as a C string without a length, so a case cannot carry a zero byte in its
// middle.
Bytes Text(const std::string& utf8) {
  uint8_t out[64];
  const int count = TranslateText(utf8.c_str(), out, sizeof out);
  EXPECT_GE(count, 0);
  EXPECT_LE(count, static_cast<int>(sizeof out));
  return Bytes(out, out + (count < 0 ? 0 : count));
}

struct TextCase {
  const char* name;
  std::string utf8;
  Bytes expected;
};

// C3 A4 decodes to 3 * 64 + 36 = 0xE4, while C4 80 is 0x100 and no longer fits a byte. Some
// literals are split because a hex escape takes in every hex digit behind it: "\xAC" directly
// followed by b would be read as one number.
const TextCase TextCases[] = {
    {"empty", "", {}},
    {"ascii", "aZ 9~", {'a', 'Z', ' ', '9', '~'}},
    {"control characters", "\x01\x1b\x7f", {1, 27, 127}},
    {"latin-1 a umlaut", "\xC3\xA4", {0xE4}},
    {"lowest two-byte", "\xC2\x80", {0x80}},
    {"highest latin-1", "\xC3\xBF", {0xFF}},
    {"first code point past latin-1", "\xC4\x80", {}},
    {"three-byte euro between letters", "a\xE2\x82\xAC" "b", {'a', 'b'}},
    {"four-byte emoji between letters", "x\xF0\x9F\x98\x80y", {'x', 'y'}},
    {"overlong two-byte slash", "\xC0\xAF" "a", {'a'}},
    {"overlong two-byte A", "\xC1\x81", {}},
    {"overlong three-byte a umlaut", "\xE0\x83\xA4" "b", {'b'}},
    {"overlong four-byte", "\xF0\x80\x81\x81" "c", {'c'}},
    {"surrogate", "\xED\xA0\x80" "d", {'d'}},
    {"past U+10FFFF", "\xF4\x90\x80\x80" "e", {'e'}},
    {"lead byte past F4", "\xF5\x80\x80\x80" "f", {'f'}},
    {"byte FF", "\xFF" "g", {'g'}},
    {"stray continuation bytes", "\x80\xBF" "h", {'h'}},
    // A broken sequence must not swallow the valid character that follows it.
    {"lead then ascii", "\xC3" "i", {'i'}},
    {"lead then valid two-byte", "\xC3\xC3\xA4", {0xE4}},
    {"three-byte cut short before ascii", "\xE2\x82" "j", {'j'}},
    // A lead byte where a continuation should be starts a sequence of its own.
    {"three-byte cut short by a two-byte", "\xE2\x82\xC3\xA4", {0xE4}},
    {"four-byte cut short after three by a two-byte", "\xF0\x9F\x98\xC3\xA9", {0xE9}},
    {"four-byte cut short after two by a two-byte", "\xF0\x9F\xC3\xB6" "n", {0xF6, 'n'}},
    {"truncated at end, two-byte", "k\xC3", {'k'}},
    {"truncated at end, four-byte", "l\xF0\x9F\x98", {'l'}},
    {"mixed", "\xC3\xA4\xE2\x82\xAC" "m\xC3\xB6", {0xE4, 'm', 0xF6}},
};

TEST(TranslateText, DecodesUtf8ToLatin1AndDropsEverythingElse) {
  for (const TextCase& c : TextCases) {
    EXPECT_EQ(Text(c.utf8), c.expected) << c.name;
  }
}

TEST(TranslateText, StopsAtTheOutputLimit) {
  struct Case {
    const char* name;
    std::string utf8;
    int outSize;
    Bytes expected;
  };
  // The limit counts bytes written, not bytes read: the euro sign uses up three input bytes and
  // still leaves both places for 'a' and 'b'.
  const Case cases[] = {
      {"ascii cut", "abcdef", 3, {'a', 'b', 'c'}},
      {"exact fit", "abc", 3, {'a', 'b', 'c'}},
      {"latin-1 cut", "\xC3\xA4\xC3\xB6\xC3\xBC", 2, {0xE4, 0xF6}},
      {"dropped characters take no room", "\xE2\x82\xAC" "ab", 2, {'a', 'b'}},
      {"no room", "abc", 0, {}},
      {"negative room", "abc", -1, {}},
  };
  for (const Case& c : cases) {
    // The buffer needs a size of zero or more, but the call below still gets the negative limit
    // unchanged.
    const int room = c.outSize < 0 ? 0 : c.outSize;
    // Eight filler bytes lie behind the permitted room, so a write slightly past the limit hits
    // memory the test owns and can inspect.
    std::vector<uint8_t> out(static_cast<size_t>(room) + 8, 0xAA);
    const int count = TranslateText(c.utf8.c_str(), out.data(), c.outSize);
    // These are ASSERTs because the count is used as an iterator offset below, which must stay
    // within the buffer.
    ASSERT_GE(count, 0) << c.name;
    ASSERT_LE(count, room) << c.name;
    EXPECT_EQ(Bytes(out.begin(), out.begin() + count), c.expected) << c.name;
    for (size_t i = static_cast<size_t>(room); i < out.size(); ++i) {
      EXPECT_EQ(out[i], 0xAA) << c.name << ": written past the limit at " << i;
    }
  }
}

}  // namespace
