// Random key-downs, texts, raw characters, button and cursor changes go
// through the key translation into the shared input state while a reader takes
// characters. Checks: translations stay within their bounds, no more than
// KeyQueueCapacity characters ever wait, a 0 is always followed by a code that
// is neither 0 nor 27, and the queue gives exactly what a plain model of it (a
// deque with the same overflow rule) gives, so that code is its own pair's.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "input_state.h"
#include "key_translation.h"

namespace {

void Check(bool condition) {
  if (!condition) abort();
}

bool IsScanCode(uint8_t c) {
  return (c >= 59 && c <= 68) || (c >= 71 && c <= 73) || c == 75 || c == 77 ||
         (c >= 79 && c <= 83) || c == 133 || c == 134;
}

// The queue as the reader should see it.
struct QueueModel {
  std::deque<uint8_t> chars;
  bool headIsPairCode = false;  // the reader has taken the 0 of the pair at the front

  void Add(const uint8_t* unit, int count) {
    while (static_cast<int>(chars.size()) + count > KeyQueueCapacity) {
      const size_t at = headIsPairCode ? 1 : 0;
      const size_t length = chars[at] == 0 ? 2 : 1;
      chars.erase(chars.begin() + static_cast<long>(at),
                  chars.begin() + static_cast<long>(at + length));
    }
    chars.insert(chars.end(), unit, unit + count);
  }
};

struct Reader {
  QueueModel model;
  bool afterZero = false;

  void TakeOne() {
    Check(HasKeyChar() == !model.chars.empty());
    if (model.chars.empty()) return;
    const uint8_t c = NextKeyChar();
    Check(c == model.chars.front());
    model.chars.pop_front();
    model.headIsPairCode = (c == 0);
    if (afterZero) Check(c != 0 && c != 27);
    afterZero = (c == 0);
  }

  // Takes everything that waits; there must never be more than the capacity.
  void Drain() {
    int taken = 0;
    while (HasKeyChar()) {
      TakeOne();
      ++taken;
      Check(taken <= KeyQueueCapacity);
    }
    Check(model.chars.empty());
    Check(!afterZero);
  }
};

void Queue(Reader& reader, const uint8_t* chars, int count) {
  OnKeyChars(chars, count);
  reader.model.Add(chars, count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  ResetInputState();
  Reader reader;
  int32_t buttons = 0;

  while (input.remaining_bytes() > 0) {
    switch (input.ConsumeIntegralInRange<int>(0, 6)) {
      case 0: {  // a key-down
        const auto key = static_cast<NamedKey>(
            input.ConsumeIntegralInRange<int>(0, static_cast<int>(NamedKey::F12)));
        const char letter = input.ConsumeIntegral<char>();
        const bool ctrl = input.ConsumeBool();
        uint8_t out[MaxKeyChars] = {0xAA, 0xAA};
        const int count = TranslateKeyDown(key, letter, ctrl, out);
        Check(count >= 0 && count <= MaxKeyChars);
        if (count == 1) Check(out[0] != 0);
        if (count == 2) Check(out[0] == 0 && IsScanCode(out[1]));
        if (count > 0) Queue(reader, out, count);
        break;
      }
      case 1: {  // a text event, into a buffer of exactly outSize bytes
        const int outSize = input.ConsumeIntegralInRange<int>(0, 40);
        const std::string text = input.ConsumeRandomLengthString(48);
        const std::unique_ptr<uint8_t[]> out(new uint8_t[static_cast<size_t>(outSize)]);
        const int count = TranslateText(text.c_str(), out.get(), outSize);
        Check(count >= 0 && count <= outSize);
        for (int i = 0; i < count; ++i) {
          Check(out[i] != 0);
          Queue(reader, &out[i], 1);
        }
        break;
      }
      case 2: {  // a button goes down or up
        const int32_t button = int32_t{1} << input.ConsumeIntegralInRange<int>(0, 2);
        BeginInputBatch();
        if (input.ConsumeBool()) {
          OnButtonPress(button, 0, 0);
          buttons |= button;
        } else {
          OnButtonRelease(button, 0, 0);
          buttons &= ~button;
        }
        Check(HeldButtons() == buttons);
        break;
      }
      case 3: {  // the cursor moves
        const int32_t x = input.ConsumeIntegral<int32_t>();
        const int32_t y = input.ConsumeIntegral<int32_t>();
        OnCursorMoved(x, y);
        int32_t readX = 0, readY = 0, readButtons = 0;
        ReadMouse(readX, readY, readButtons);
        Check(readX == x && readY == y);
        break;
      }
      case 4: {  // the reader takes a few characters
        const int wanted = input.ConsumeIntegralInRange<int>(0, 8);
        for (int i = 0; i < wanted; ++i) reader.TakeOne();
        break;
      }
      case 5:
        reader.Drain();
        break;
      case 6: {  // raw characters, well-formed or not; only whole units are queued
        uint8_t chars[3];
        const int count = input.ConsumeIntegralInRange<int>(0, 3);
        for (int i = 0; i < count; ++i) chars[i] = input.ConsumeIntegral<uint8_t>();
        OnKeyChars(chars, count);
        const bool whole = (count == 1 && chars[0] != 0) ||
                           (count == 2 && chars[0] == 0 && chars[1] != 0 && chars[1] != 27);
        if (whole) reader.model.Add(chars, count);
        break;
      }
    }
  }
  reader.Drain();
  return 0;
}
