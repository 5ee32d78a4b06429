#pragma once
// Figures drawn again and again at other places (the board's crosses and
// ellipses) are walked once: their pixels, as offsets from a reference pixel,
// are kept and then only replayed. A figure's pixels depend on its shape and on
// the canvas's row length, never on where it stands, as long as it lies wholly
// inside the canvas; the caller checks that before it asks.
#include <cstddef>
#include <cstdint>
#include <limits>

// What decides a figure's pixels: its kind and up to four numbers, the
// canvas's row length among them.
struct StampKey {
  int64_t kind;
  int64_t a, b, c, d;
  bool operator==(const StampKey& other) const {
    return kind == other.kind && a == other.a && b == other.b && c == other.c && d == other.d;
  }
};

// Room for the pixels of one figure; a figure with more is walked every time.
constexpr int MaxStampPixels = 512;

struct Stamp {
  StampKey key{};
  int count = 0;  // 0: nothing kept
  int32_t offsets[MaxStampPixels] = {};
};

// A few stamps, the oldest replaced first. The board needs three: a cross's
// two line directions and its ellipse.
class StampCache {
 public:
  // The kept stamp for this key, or null.
  const Stamp* Find(const StampKey& key) const {
    for (const Stamp& stamp : stamps_) {
      if (stamp.count > 0 && stamp.key == key) return &stamp;
    }
    return nullptr;
  }
  // A slot to record the figure of this key in: the caller fills its offsets
  // and then sets its count, which is 0 until then.
  Stamp& Add(const StampKey& key) {
    Stamp& stamp = stamps_[next_];
    next_ = (next_ + 1) % Slots;
    stamp.key = key;
    stamp.count = 0;
    return stamp;
  }

 private:
  static constexpr int Slots = 4;
  Stamp stamps_[Slots];
  int next_ = 0;
};

// Collects a figure's pixel offsets into a stamp while the figure is walked.
// A figure with more pixels than a stamp holds, or reaching further than a
// 32-bit offset, is not kept: it is then drawn by walking it each time.
class StampRecorder {
 public:
  explicit StampRecorder(Stamp& stamp) : stamp_(stamp) {}
  void Put(ptrdiff_t offset) {
    if (count_ < MaxStampPixels && offset >= std::numeric_limits<int32_t>::min() &&
        offset <= std::numeric_limits<int32_t>::max()) {
      stamp_.offsets[count_++] = int32_t(offset);
    } else {
      whole_ = false;
    }
  }
  // The stamp, if every pixel went in; otherwise null, and nothing is kept.
  const Stamp* Keep() {
    stamp_.count = whole_ ? count_ : 0;
    return whole_ ? &stamp_ : nullptr;
  }

 private:
  Stamp& stamp_;
  int count_ = 0;
  bool whole_ = true;
};

// Sets the pixel at each of the stamp's offsets from origin.
inline void ReplayStamp(const Stamp& stamp, uint8_t* origin, uint8_t colour) {
  const int32_t* offset = stamp.offsets;
  int left = stamp.count;
  for (; left >= 4; left -= 4, offset += 4) {  // four at a time: half the loop's own work
    origin[offset[0]] = colour;
    origin[offset[1]] = colour;
    origin[offset[2]] = colour;
    origin[offset[3]] = colour;
  }
  for (; left > 0; --left, ++offset) origin[*offset] = colour;
}
