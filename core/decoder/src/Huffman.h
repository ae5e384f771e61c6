// The entropy coding of the levels above Base.
//
// 4Base (1536 x 1024) and 16Base (3072 x 2048) are not stored as samples but as residuals
// over a prediction: the level below enlarged by the x2 interpolation (pcd/Interpolate.h).
// 4Base carries luma residuals only, its chroma is the prediction alone; 16Base carries
// residuals for luma and both chroma planes. Each sum is clamped to 0..255.
//
// Each level starts with its code tables: one (luma) at sector 388 for 4Base, three (luma,
// C1, C2) back to back from sector V + 12 for 16Base, V being the 4Base end sector of the
// IPI. A table is one byte N - 1, then N entries of four bytes: code length - 1 (1..16
// bits), the code word left-aligned in a big-endian 16-bit field whose unused low bits
// should be zero (they are ignored), and the residual as a two's-complement byte. The codes
// form a prefix code but need not be canonical.
//
// The rows follow as one bit stream, most significant bit first, continuous across sectors:
// 4Base from sector 389 up to V, 16Base from V + 14 up to its end sector (LevelChoice.h
// says how a damaged header's sectors are checked). Every row is a
// 24-bit marker (23 one-bits and a zero, on any bit boundary), a 16-bit header (2 bits of
// plane: 00 Y, 10 C1, 11 C2, 01 invalid; a 13-bit row number, in luma rows even for chroma;
// one spare bit), and then one code per sample of that row. A marker whose row number
// equals the level's height ends the level. Rows may come in any order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pcd/ByteSource.h"
#include "pcd/Error.h"
#include "pcd/Memory.h"

namespace pcd {

// A parsed code table, as lookups: the first 12 bits of the stream pick a primary entry;
// a longer code's entry names a subtable that the next 4 bits index. Most codes are much
// shorter than 12 bits, so a second lookup on the same 12 bits gives the codes that lie
// wholly within them, up to four, in one step.
class CodeTable {
 public:
  static constexpr size_t kMaxEntries = 256;
  static constexpr size_t bytesOf(size_t entries) { return 1 + 4 * entries; }

  // Parses the table at the start of bytes; false unless it lies within `available`, every
  // length is 1..16 and no code is a prefix of another. Bits of a code word past its length
  // are ignored. consumed is the table's size in bytes.
  bool parse(const uint8_t* bytes, size_t available, size_t& consumed);

 private:
  friend class CodedRowReader;
  static constexpr unsigned kPrimaryBits = 12;
  static constexpr unsigned kSubBits = 16 - kPrimaryBits;
  // Entries: length << 8 | residual byte; 0 for bits that start no code; kSubtable | index
  // in a primary entry whose codes are longer than kPrimaryBits.
  static constexpr uint16_t kSubtable = 0x8000;

  // A run: up to kRunMax residual bytes in runResiduals_, lowest address first; in runShape_
  // their count (0 where the first code is longer than kPrimaryBits or starts no code) and,
  // from kRunLengthShift up, their total length in bits.
  static constexpr uint32_t kRunMax = 8;
  static constexpr unsigned kRunLengthShift = 4;
  void buildRuns();

  uint16_t primary_[1 << kPrimaryBits];
  uint16_t sub_[kMaxEntries][1 << kSubBits];  // a long code's subtable, one per entry at most
  uint8_t runResiduals_[1 << kPrimaryBits][kRunMax];
  uint8_t runShape_[1 << kPrimaryBits];
};

// False unless `count` tables parse, one after the other, within the bytes.
bool parseTables(const uint8_t* bytes, size_t available, uint32_t count, CodeTable* tables);

// Bits that a row of `codes` codes takes at most, every code 16 bits long: after a row
// header, the next one follows within this reach, the rows having no gaps between them.
constexpr uint64_t rowReach(uint32_t codes) { return 16 * uint64_t{codes}; }

// Plane codes of a row header.
enum class Plane : uint8_t { Y = 0, Invalid = 1, C1 = 2, C2 = 3 };

struct RowHeader {
  Plane plane;
  uint16_t row;  // in luma rows, for chroma too
};

// Reads one level's bit stream from the file, a window at a time: never outside
// [begin, end), which the caller has checked against the file.
class CodedRowReader {
 public:

  // The window comes from memory, no larger than the stream needs; false when it cannot be
  // had.
  bool start(ByteSource& source, uint64_t begin, uint64_t end, Memory& memory);

  // Zeros a held stream must have after its bytes.
  static constexpr size_t kPadBytes = 8;
  // Reads a stream held whole: `bytes` bytes from file offset `begin` on, then kPadBytes
  // zeros, all of which the caller keeps unchanged while any reader reads them. Many readers
  // may read one held stream at once.
  void startHeld(const uint8_t* bytes, size_t size, uint64_t begin);
  // A held stream's bits, counted from its start: how many, where the reader is, a move to
  // any of them, and the first marker start from `at` up to `last` (or a position past it).
  size_t heldBits() const { return validBits_; }
  size_t bit() const { return bit_; }
  void seek(size_t bit) { bit_ = bit; }
  size_t findMarker(size_t at, size_t last) const;
  uint32_t peekAt(size_t at, unsigned bits) const;  // 1..32 bits at `at`, zeros past the data

  // Moves to the next marker, from the current position on, bit by bit, and reads the
  // header after it. False when the stream holds no further marker and header.
  bool nextRow(RowHeader& header);

  // Whether a marker with its header starts within `reach` bits of the current position,
  // which stays where it is.
  bool markerWithin(uint64_t reach);

  // The current position, in bits from the start of the file.
  uint64_t position() const { return 8 * (next_ - held_) + bit_; }

  // Decodes up to `count` codes of the current row into residuals; returns how many were
  // decoded before a bit pattern that starts no code, or the end of the stream. The next
  // nextRow() looks for a marker right after the last code read.
  uint32_t decodeRow(const CodeTable& table, uint32_t count, int8_t* residuals);

  // The first failure of the byte source, sticky; Ok while reads succeed.
  Error failure() const { return failure_; }

 private:
  // Makes at least `bytes` bytes past the position available in the window, as far as the
  // stream has them.
  void refill(size_t bytes);
  size_t bitsLeft() const { return validBits_ - bit_; }
  uint32_t peek(unsigned bits) const { return peekAt(bit_, bits); }

  ByteSource* source_ = nullptr;
  uint64_t next_ = 0;  // file offset of the first byte not yet in the window
  uint64_t end_ = 0;
  MemoryBlock block_;  // the window, when the reader fetches the stream
  const uint8_t* window_ = nullptr;
  size_t capacity_ = 0;   // bytes the window holds at most
  size_t held_ = 0;        // bytes of the stream in the window
  size_t bit_ = 0;        // position in the window, in bits
  size_t validBits_ = 0;  // 8 * held_
  Error failure_ = Error::Ok;
};

}  // namespace pcd
