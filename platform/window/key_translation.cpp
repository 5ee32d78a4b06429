// Key presses and typed text as the characters of a PC keyboard buffer.
#include "key_translation.h"

namespace {

// What a named key gives: a character, or (when `character` is 0) the pair
// 0 + scan code. Other gives neither; its character arrives as text.
struct KeyChars {
  uint8_t character;
  uint8_t scanCode;
};

KeyChars CharsOf(NamedKey key) {
  switch (key) {
    case NamedKey::Other: return {0, 0};
    case NamedKey::Escape: return {27, 0};
    case NamedKey::Enter: return {13, 0};
    case NamedKey::Backspace: return {8, 0};
    case NamedKey::Tab: return {9, 0};
    case NamedKey::Home: return {0, 71};
    case NamedKey::Up: return {0, 72};
    case NamedKey::PageUp: return {0, 73};
    case NamedKey::Left: return {0, 75};
    case NamedKey::Right: return {0, 77};
    case NamedKey::End: return {0, 79};
    case NamedKey::Down: return {0, 80};
    case NamedKey::PageDown: return {0, 81};
    case NamedKey::Insert: return {0, 82};
    case NamedKey::Delete: return {0, 83};
    case NamedKey::F1: return {0, 59};
    case NamedKey::F2: return {0, 60};
    case NamedKey::F3: return {0, 61};
    case NamedKey::F4: return {0, 62};
    case NamedKey::F5: return {0, 63};
    case NamedKey::F6: return {0, 64};
    case NamedKey::F7: return {0, 65};
    case NamedKey::F8: return {0, 66};
    case NamedKey::F9: return {0, 67};
    case NamedKey::F10: return {0, 68};
    case NamedKey::F11: return {0, 133};
    case NamedKey::F12: return {0, 134};
  }
  return {0, 0};
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one UTF-8 sequence at `s`. Returns how many bytes it used (at least
// 1) and sets `codePoint`, or -1 when those bytes are not a valid sequence
// (overlong forms, surrogates, values past U+10FFFF, stray or missing
// continuation bytes). An invalid sequence uses only its lead byte and the
// continuation bytes that were still acceptable, so decoding resumes at the
// first byte that broke it.
int DecodeOne(const unsigned char* s, long& codePoint) {
  const unsigned char lead = s[0];
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  int length;
  long value;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong three-byte forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // no overlong four-byte forms
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    codePoint = -1;  // continuation byte, overlong two-byte lead, or 0xF5..0xFF
    return 1;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char byte = s[i];  // a terminating 0 fails the test below
    const bool inRange = i == 1 ? byte >= low && byte <= high : IsContinuation(byte);
    if (!inRange) {
      codePoint = -1;
      return i;
    }
    value = (value << 6) | (byte & 0x3F);
  }
  codePoint = value;
  return length;
}

}  // namespace

int TranslateKeyDown(NamedKey key, char letter, bool ctrl, uint8_t out[MaxKeyChars]) {
  if (key == NamedKey::Other) {
    if (ctrl && letter >= 'a' && letter <= 'z') {
      out[0] = static_cast<uint8_t>(letter - 'a' + 1);
      return 1;
    }
    return 0;
  }
  const KeyChars chars = CharsOf(key);
  if (chars.character != 0) {
    out[0] = chars.character;
    return 1;
  }
  if (chars.scanCode == 0) return 0;  // a value outside the enum
  out[0] = 0;
  out[1] = chars.scanCode;
  return 2;
}

int TranslateText(const char* utf8, uint8_t* out, int outSize) {
  if (utf8 == nullptr || out == nullptr) return 0;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  int written = 0;
  while (*s != 0 && written < outSize) {
    long codePoint;
    s += DecodeOne(s, codePoint);
    if (codePoint >= 1 && codePoint <= 255) out[written++] = static_cast<uint8_t>(codePoint);
  }
  return written;
}
