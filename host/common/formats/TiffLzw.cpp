#include "TiffLzw.h"

namespace {

constexpr uint32_t kClear = 256, kEnd = 257, kFirstFree = 258;
constexpr uint32_t kMinWidth = 9, kMaxWidth = 12;
// The last entry is left unused and the table cleared before it, as TIFF's writers do.
constexpr uint32_t kTableFull = (1u << kMaxWidth) - 2;

}  // namespace

TiffLzw::TiffLzw() : slots_(kSlots, Slot{0, 0, 0}) {}

void TiffLzw::put(uint32_t code, std::vector<uint8_t>& out) {
  pending_ = pending_ << width_ | code;
  bits_ += width_;
  while (bits_ >= 8) {
    bits_ -= 8;
    out.push_back(static_cast<uint8_t>(pending_ >> bits_));
  }
  pending_ &= (1u << bits_) - 1;
}

void TiffLzw::clear() {
  if (++generation_ == 0) {
    // Every stamp could be taken for the current generation: start them all afresh.
    for (Slot& slot : slots_) slot.generation = 0;
    generation_ = 1;
  }
  nextCode_ = kFirstFree;
  width_ = kMinWidth;
}

int32_t TiffLzw::find(uint32_t key, uint32_t& slot) const {
  slot = (key * 2654435761u) >> (32 - 14);
  while (slots_[slot].generation == generation_) {
    if (slots_[slot].key == key) return slots_[slot].code;
    slot = (slot + 1) & (kSlots - 1);
  }
  return -1;
}

void TiffLzw::compress(const uint8_t* bytes, size_t count, std::vector<uint8_t>& out) {
  bits_ = pending_ = 0;
  width_ = kMinWidth;
  put(kClear, out);
  clear();
  // After each code put, the reader adds an entry too; when that fills the table a clear
  // follows, else the code widens when the next entry no longer fits.
  const auto added = [&]() {
    ++nextCode_;
    if (nextCode_ == kTableFull) {
      put(kClear, out);
      clear();
    } else if (nextCode_ > (1u << width_) - 1) {
      ++width_;
    }
  };
  if (count > 0) {
    uint32_t prefix = bytes[0];
    for (size_t i = 1; i < count; ++i) {
      const uint32_t key = prefix << 8 | bytes[i];
      uint32_t slot = 0;
      const int32_t code = find(key, slot);
      if (code >= 0) {
        prefix = static_cast<uint32_t>(code);
        continue;
      }
      put(prefix, out);
      slots_[slot] = {key, static_cast<uint16_t>(nextCode_), generation_};
      added();
      prefix = bytes[i];
    }
    put(prefix, out);
    added();
  }
  put(kEnd, out);
  if (bits_ > 0) out.push_back(static_cast<uint8_t>(pending_ << (8 - bits_)));
}
