#include "Huffman.h"

#include <algorithm>
#include <cstring>

#include "Fetch.h"
#include "pcd/Layout.h"

namespace pcd {

namespace {

// Stream bytes held at once; a row needs at most 2 bytes a code and its marker and header.
constexpr size_t kWindowBytes = 64 << 10;
constexpr size_t kRowBytesMax = 2 * 3072 + 8;
static_assert(kWindowBytes >= 2 * kRowBytesMax, "a row always fits the window");
constexpr unsigned kHeaderWithMarker = layout::kMarkerBits + layout::kRowHeaderBits;

// Codes are read a machine word at a time: 64 bits in a 64-bit process, 32 in a 32-bit
// one, where 64-bit shifts take several instructions.
using Word = uintptr_t;
constexpr unsigned kWordBits = 8 * sizeof(Word);
static_assert(kWordBits == 32 || kWordBits == 64);

// The bytes from p on as a big-endian number, whatever the processor's order: one load, and
// on a little-endian processor one byte swap.
template <typename T>
T bigEndianAt(const uint8_t* p) {
  static_assert(sizeof(T) == 4 || sizeof(T) == 8);
  T value;
  std::memcpy(&value, p, sizeof value);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  if constexpr (sizeof(T) == 8) {
    value = static_cast<T>(__builtin_bswap64(value));
  } else {
    value = static_cast<T>(__builtin_bswap32(static_cast<uint32_t>(value)));
  }
#endif
  return value;
}

// The stream from bit `at` of p on, at the top of a word: at least kWordBits - 7 bits.
Word bitsAt(const uint8_t* p, size_t at) { return bigEndianAt<Word>(p + at / 8) << (at % 8); }

}  // namespace

bool CodeTable::parse(const uint8_t* bytes, size_t available, size_t& consumed) {
  if (available < 1) return false;
  const size_t entries = size_t{bytes[0]} + 1;
  if (available < bytesOf(entries)) return false;
  std::memset(primary_, 0, sizeof primary_);
  size_t subtables = 0;
  for (size_t k = 0; k < entries; ++k) {
    const uint8_t* entry = bytes + 1 + 4 * k;
    const unsigned length = entry[0] + 1u;
    if (length > 16) return false;
    // Bits past the length are no part of the code: masked rather than refused, so that a
    // table damaged there still serves its level.
    const unsigned code = (unsigned{entry[1]} << 8 | entry[2]) & ~((1u << (16 - length)) - 1);
    const auto value = static_cast<uint16_t>(length << 8 | entry[3]);
    // Every slot a code covers must still be free: a taken one is a code that is a prefix
    // of this one, has this one as its prefix, or is the same.
    const auto claim = [&](uint16_t* slots, size_t first, size_t count) {
      for (size_t i = first; i < first + count; ++i) {
        if (slots[i] != 0) return false;
        slots[i] = value;
      }
      return true;
    };
    const unsigned prefix = code >> kSubBits;
    if (length <= kPrimaryBits) {
      if (!claim(primary_, prefix, size_t{1} << (kPrimaryBits - length))) return false;
      continue;
    }
    uint16_t& slot = primary_[prefix];
    if (slot == 0) {
      std::memset(sub_[subtables], 0, sizeof sub_[subtables]);
      slot = static_cast<uint16_t>(kSubtable | subtables++);
    } else if (slot < kSubtable) {
      return false;  // a shorter code is this one's prefix
    }
    uint16_t* sub = sub_[slot & ~kSubtable];
    if (!claim(sub, code & ((1u << kSubBits) - 1), size_t{1} << (16 - length))) return false;
  }
  consumed = bytesOf(entries);
  buildRuns();
  return true;
}

bool parseTables(const uint8_t* bytes, size_t available, uint32_t count, CodeTable* tables) {
  size_t at = 0;
  for (uint32_t t = 0; t < count; ++t) {
    size_t consumed = 0;
    if (!tables[t].parse(bytes + at, available - at, consumed)) return false;
    at += consumed;
  }
  return true;
}

void CodeTable::buildRuns() {
  constexpr uint32_t kMask = (1u << kPrimaryBits) - 1;
  for (uint32_t index = 0; index <= kMask; ++index) {
    uint32_t used = 0, count = 0;
    std::memset(runResiduals_[index], 0, kRunMax);
    while (count < kRunMax) {
      // The bits past `used` with zeros shifted in: an entry no longer than what is left
      // does not depend on them, a prefix code being decided by its own bits alone.
      const uint16_t entry = primary_[(index << used) & kMask];
      const uint32_t length = entry >> 8;
      if (entry == 0 || entry >= kSubtable || used + length > kPrimaryBits) break;
      runResiduals_[index][count++] = static_cast<uint8_t>(entry);
      used += length;
    }
    runShape_[index] = static_cast<uint8_t>(count | used << kRunLengthShift);
  }
}

bool CodedRowReader::start(ByteSource& source, uint64_t begin, uint64_t end, Memory& memory) {
  source_ = &source;
  next_ = begin;
  end_ = end;
  capacity_ = static_cast<size_t>(std::min<uint64_t>(kWindowBytes, end - begin));
  block_ = MemoryBlock(memory, capacity_ + kPadBytes);
  window_ = block_.get();
  held_ = 0;
  bit_ = validBits_ = 0;
  failure_ = Error::Ok;
  if (window_ == nullptr) return false;
  std::memset(block_.get(), 0, kPadBytes);
  return true;
}

void CodedRowReader::startHeld(const uint8_t* bytes, size_t size, uint64_t begin) {
  source_ = nullptr;
  next_ = end_ = begin + size;  // nothing left to fetch
  block_.reset();
  window_ = bytes;
  capacity_ = held_ = size;
  bit_ = 0;
  validBits_ = 8 * size;
  failure_ = Error::Ok;
}

void CodedRowReader::refill(size_t bytes) {
  const size_t at = static_cast<size_t>(bit_ / 8);
  if (held_ - at >= bytes || next_ >= end_ || failure_ != Error::Ok) return;
  uint8_t* window = block_.get();
  std::memmove(window, window + at, held_ - at);
  held_ -= at;
  bit_ %= 8;
  const auto count = static_cast<size_t>(std::min<uint64_t>(capacity_ - held_, end_ - next_));
  // The range was checked against the file when the level was offered.
  failure_ = fetch(*source_, end_, next_, window + held_, count);
  if (failure_ == Error::Ok) {
    held_ += count;
    next_ += count;
  }
  std::memset(window + held_, 0, kPadBytes);
  validBits_ = 8 * held_;
}

uint32_t CodedRowReader::peekAt(size_t at, unsigned bits) const {
  return static_cast<uint32_t>(bigEndianAt<uint64_t>(window_ + at / 8) << (at % 8) >> (64 - bits));
}

// The first byte from `from` on, below `end`, that starts two bytes of all ones; `end` where
// none does below it. Eight bytes at a time while nine lie before `end`.
size_t firstOnesPair(const uint8_t* bytes, size_t from, size_t end) {
  constexpr uint64_t kLow = 0x0101010101010101, kHigh = 0x8080808080808080;
  for (; from + 9 <= end; from += 8) {
    uint64_t here, next;
    std::memcpy(&here, bytes + from, 8);
    std::memcpy(&next, bytes + from + 1, 8);
    // A zero byte of ~(here & next) is a byte of all ones followed by another.
    const uint64_t pairs = ~(here & next);
    if (((pairs - kLow) & ~pairs & kHigh) != 0) break;
  }
  for (; from < end; ++from) {
    if (bytes[from] == 0xFF && bytes[from + 1] == 0xFF) return from;
  }
  return end;
}

size_t CodedRowReader::findMarker(size_t at, size_t last) const {
  while (at <= last) {
    // A marker's 23 one-bits cover the two whole bytes at or after its start: where those
    // are not all ones, no marker starts up to the first of them, nor up to the next such
    // pair of bytes. A marker up to `last` has its first whole byte up to last / 8 + 1.
    const size_t whole = (at + 7) / 8;
    if (window_[whole] != 0xFF || window_[whole + 1] != 0xFF) {
      const size_t pair = firstOnesPair(window_, whole + 1, last / 8 + 2);
      at = std::max(at, 8 * pair - 7);
      continue;
    }
    if (peekAt(at, layout::kMarkerBits) == layout::kMarker) return at;
    ++at;
  }
  return at;
}

bool CodedRowReader::nextRow(RowHeader& header) {
  for (;;) {
    refill(kRowBytesMax);
    if (bitsLeft() < kHeaderWithMarker) return false;
    // Slide through what the window holds; a marker may start on any bit.
    const size_t last = validBits_ - kHeaderWithMarker;
    bit_ = std::min(findMarker(bit_, last), last + 1);
    if (bit_ <= last) break;
  }
  bit_ += layout::kMarkerBits;
  const uint32_t bits = peek(layout::kRowHeaderBits);
  bit_ += layout::kRowHeaderBits;
  header.plane = static_cast<Plane>(bits >> 14);
  header.row = static_cast<uint16_t>(bits >> 1 & 0x1FFF);
  return true;
}

bool CodedRowReader::markerWithin(uint64_t reach) {
  refill(static_cast<size_t>(reach / 8) + kRowBytesMax);
  if (bitsLeft() < kHeaderWithMarker) return false;
  const size_t last = static_cast<size_t>(std::min<uint64_t>(validBits_ - kHeaderWithMarker, bit_ + reach));
  return findMarker(bit_, last) <= last;
}

uint32_t CodedRowReader::decodeRow(const CodeTable& table, uint32_t count, int8_t* residuals) {
  refill(kRowBytesMax);
  constexpr unsigned kPrimaryShift = kWordBits - CodeTable::kPrimaryBits;
  // Resolves the code at the top of `bits`: its entry, or 0 for bits that start none.
  const auto lookup = [&table](Word bits) -> uint32_t {
    const uint32_t entry = table.primary_[bits >> kPrimaryShift];
    if (entry < CodeTable::kSubtable) return entry;
    return table.sub_[entry & ~CodeTable::kSubtable][bits >> (kWordBits - 16) & ((1u << CodeTable::kSubBits) - 1)];
  };
  size_t at = bit_;
  uint32_t i = 0;
  // With the whole row's worst case in the window, no code needs a bounds check. A step
  // takes a run of codes within 12 bits, its residuals stored four bytes at once, or one
  // longer code; the word is loaded again when fewer bits than the step may need are left.
  constexpr uint32_t kRunMax = CodeTable::kRunMax;
  if (validBits_ - at >= 16 * size_t{count} + 64) {
    while (i + kRunMax <= count) {
      Word bits = bitsAt(window_, at);
      for (unsigned valid = kWordBits - 7; valid >= CodeTable::kPrimaryBits && i + kRunMax <= count;) {
        const uint32_t index = static_cast<uint32_t>(bits >> kPrimaryShift);
        const uint32_t shape = table.runShape_[index];
        uint32_t taken = shape & ((1u << CodeTable::kRunLengthShift) - 1), length = shape >> CodeTable::kRunLengthShift;
        if (taken != 0) {
          std::memcpy(residuals + i, table.runResiduals_[index], kRunMax);
        } else {
          if (valid < 16) break;
          const uint32_t entry = lookup(bits);
          if (entry == 0) {
            bit_ = at;
            return i;
          }
          residuals[i] = static_cast<int8_t>(entry);
          taken = 1;
          length = entry >> 8;
        }
        i += taken;
        bits <<= length;
        at += length;
        valid -= length;
      }
    }
  }
  for (; i < count; ++i) {
    if (at >= validBits_) break;
    const uint32_t entry = lookup(bitsAt(window_, at));
    if (entry == 0 || (entry >> 8) > validBits_ - at) break;
    residuals[i] = static_cast<int8_t>(entry);
    at += entry >> 8;
  }
  bit_ = at;
  return i;
}

}  // namespace pcd
