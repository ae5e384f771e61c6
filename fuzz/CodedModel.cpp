#include "CodedModel.h"

#include <algorithm>

namespace pcd::fuzz {

namespace {

// The format's numbers, written out here rather than taken from the decoder.
constexpr uint64_t kSector = 2048;
constexpr size_t kIpi = 2048;
constexpr size_t kAttribute = kIpi + 1538;
constexpr size_t kFourBaseEndField = kIpi + 1539;
constexpr uint64_t kFourBaseTables = 388, kFourBaseRows = 389;         // sectors
constexpr uint64_t kSixteenBaseTables = 12, kSixteenBaseRows = 14;     // sectors after V
constexpr uint32_t kMarker = 0xFFFFFE;
constexpr unsigned kMarkerBits = 24, kHeaderBits = 16;

uint16_t bigEndian16(const std::vector<uint8_t>& file, size_t at) {
  return static_cast<uint16_t>(file[at] << 8 | file[at + 1]);
}

// One table at `at`: false unless it lies within `available` bytes and passes the checks.
bool parseTable(const uint8_t* at, size_t available, size_t& used, CodeLengths& lengths) {
  if (available < 1) return false;
  const size_t entries = size_t{at[0]} + 1;
  used = 1 + 4 * entries;
  if (used > available) return false;
  lengths.assign(1 << 16, 0);
  for (size_t k = 0; k < entries; ++k) {
    const uint8_t* entry = at + 1 + 4 * k;
    const unsigned length = entry[0] + 1u;
    unsigned code = unsigned{entry[1]} << 8 | entry[2];
    if (length > 16) return false;
    const unsigned span = 1u << (16 - length);  // the patterns that start with this code
    code &= ~(span - 1);  // bits past the length are no part of the code
    // Codes' pattern ranges are nested or apart; nested means one code is the other's prefix.
    for (unsigned pattern = code; pattern < code + span; ++pattern) {
      if (lengths[pattern] != 0) return false;
      lengths[pattern] = static_cast<uint8_t>(length);
    }
  }
  return true;
}

// `count` tables back to back from `from`, within the file and `to`.
bool parseTables(const std::vector<uint8_t>& file, uint64_t from, uint64_t to, size_t count, CodedStream& stream) {
  to = std::min<uint64_t>(to, file.size());
  if (from >= to) return false;
  stream.tables.resize(count);
  size_t at = static_cast<size_t>(from);
  for (CodeLengths& table : stream.tables) {
    size_t used = 0;
    if (!parseTable(file.data() + at, static_cast<size_t>(to) - at, used, table)) return false;
    at += used;
  }
  return true;
}

// The stream's bits, most significant first, zeros past its end.
class Bits {
 public:
  Bits(const uint8_t* bytes, uint64_t count) : bytes_(bytes), count_(count) {}
  uint64_t size() const { return 8 * count_; }
  uint8_t byte(uint64_t index) const { return index < count_ ? bytes_[index] : 0; }
  uint32_t at(uint64_t bit, unsigned n) const {  // n <= 24
    const uint64_t first = bit / 8;
    uint32_t word = 0;
    if (first + 4 <= count_) {
      const uint8_t* p = bytes_ + first;
      word = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    } else {
      for (uint64_t i = first; i < first + 4; ++i) word = word << 8 | byte(i);
    }
    return (word << (bit % 8)) >> (32 - n);
  }

 private:
  const uint8_t* bytes_;
  uint64_t count_;
};

// The first marker from `from` on that its header still follows in the stream.
bool findMarker(const Bits& bits, uint64_t from, uint64_t& marker) {
  for (uint64_t p = from; p + kMarkerBits + kHeaderBits <= bits.size(); ++p) {
    // A marker's 23 one-bits cover the first whole byte at or after its start.
    const uint64_t whole = (p + 7) / 8;
    if (bits.byte(whole) != 0xFF) {
      p = 8 * whole;  // every start up to here covers that byte
      continue;
    }
    if (bits.at(p, kMarkerBits) == kMarker) {
      marker = p;
      return true;
    }
  }
  return false;
}

// Whether a marker, with its header, starts at a bit from `from` up to `from + reach`.
bool markerWithin(const Bits& bits, uint64_t from, uint64_t reach) {
  uint64_t marker = 0;
  return findMarker(bits, from, marker) && marker <= from + reach;
}

// Decodes a row's codes from `at` on, at most `count` and none that ends past `end`, and
// says how many; `at` is left past the last one.
uint32_t decodeCodes(const Bits& bits, const CodeLengths& lengths, uint32_t count, uint64_t end, uint64_t& at) {
  uint32_t decoded = 0;
  for (; decoded < count; ++decoded) {
    const unsigned length = lengths[bits.at(at, 16)];
    if (length == 0 || at + length > end) break;
    at += length;
  }
  return decoded;
}

uint32_t codesOf(Level level, uint8_t plane) {
  const uint32_t width = levelSize(level).width;
  return plane == 0 ? width : width / 2;
}

// After a row header the next follows within this many bits: the longest row, 16 bits a code.
uint64_t reachOf(Level level) { return 16 * uint64_t{levelSize(level).width}; }

// The first 4Base end marker in file bytes [begin, end): a header with row number 1024 and
// no other marker within a row's reach after it. The sector after the one it starts in, or 0.
uint64_t fourBaseEndIn(const std::vector<uint8_t>& file, uint64_t begin, uint64_t end) {
  const Bits bits(file.data() + begin, end - begin);
  uint64_t marker = 0;
  for (uint64_t at = 0; findMarker(bits, at, marker);) {
    at = marker + kMarkerBits + kHeaderBits;
    const uint32_t number = bits.at(marker + kMarkerBits, kHeaderBits) >> 1 & 0x1FFF;
    if (number == levelSize(Level::FourBase).height && !markerWithin(bits, at, reachOf(Level::FourBase)))
      return (begin + marker / 8) / kSector + 1;
  }
  return 0;
}

}  // namespace

OfferedLevel offeredLevel(const std::vector<uint8_t>& file, Level requested) {
  OfferedLevel offered;
  const uint64_t size = file.size();
  const unsigned highest = file[kAttribute] >> 2 & 3;
  const uint64_t field = bigEndian16(file, kFourBaseEndField);

  if (highest != 1 && highest != 2) return offered;
  CodedStream four{Level::FourBase, kFourBaseRows * kSector, 0, {}};
  if (!parseTables(file, kFourBaseTables * kSector, kFourBaseRows * kSector, 1, four)) return offered;
  if (size <= four.begin) return offered;
  // 4Base's rows end in the sector after the end marker: looked for in the sector before
  // the header's V, then from the first row on; without one, at V where it leaves rows.
  const uint64_t v = field > kFourBaseRows ? field : 0;
  uint64_t end = 0;
  if (v != 0 && (v - 1) * kSector < size) end = fourBaseEndIn(file, (v - 1) * kSector, std::min(v * kSector, size));
  if (end == 0) end = fourBaseEndIn(file, four.begin, size);
  if (end == 0) end = v;
  if (end == 0) return offered;
  four.end = std::min(end * kSector, size);
  offered.level = Level::FourBase;
  offered.fourBase = std::move(four);

  if (requested != Level::SixteenBase || highest != 2) return offered;
  // The tables 12 sectors after 4Base's end, else after V; the rows up to the file's end.
  for (const uint64_t place : {end, v}) {
    if (place == 0) continue;
    CodedStream sixteen{Level::SixteenBase, (place + kSixteenBaseRows) * kSector, size, {}};
    if (!parseTables(file, (place + kSixteenBaseTables) * kSector, sixteen.begin, 3, sixteen)) continue;
    if (sixteen.begin >= size) return offered;
    offered.level = Level::SixteenBase;
    offered.sixteenBase = std::move(sixteen);
    return offered;
  }
  return offered;
}

ParsedStream parseStream(const std::vector<uint8_t>& file, const CodedStream& stream) {
  const Level level = stream.level;
  const LevelSize size = levelSize(level);
  const bool chroma = level == Level::SixteenBase;
  const uint32_t rowsOf[3] = {size.height, size.height / 2, size.height / 2};
  ParsedStream parsed;
  parsed.last.resize(chroma ? 3 : 1);
  uint32_t rowsOfLevel = 0, rowsWithCopies = 0;
  for (size_t plane = 0; plane < parsed.last.size(); ++plane) {
    parsed.last[plane].assign(rowsOf[plane], -1);
    rowsOfLevel += rowsOf[plane];
  }
  const uint32_t headerLimit = rowsOfLevel + 1;  // and the end marker

  const Bits bits(file.data() + stream.begin, stream.end - stream.begin);
  uint64_t marker = 0;
  for (uint64_t at = 0, headers = 0; findMarker(bits, at, marker);) {
    if (++headers > headerLimit) return parsed;
    const uint32_t header = bits.at(marker + kMarkerBits, kHeaderBits);
    at = marker + kMarkerBits + kHeaderBits;
    const unsigned code = header >> 14;
    const uint32_t number = header >> 1 & 0x1FFF;
    if (number == size.height) {
      // Before every row has a copy, an end marker with another marker within a row's
      // reach after it is a damaged row header.
      if (rowsWithCopies == rowsOfLevel || !markerWithin(bits, at, reachOf(level))) break;
      continue;
    }
    if (code == 1 || number > size.height || (code != 0 && !chroma)) continue;
    const uint8_t plane = static_cast<uint8_t>(code == 0 ? 0 : code - 1);
    const CodeLengths& lengths = stream.tables[plane];
    RowCopy copy{plane, plane == 0 ? number : number / 2, at, at, true};
    rowsWithCopies += parsed.last[plane][copy.row] < 0;
    copy.whole = decodeCodes(bits, lengths, codesOf(level, plane), bits.size(), at) == codesOf(level, plane);
    // A code that is not there was decided on the 16 bits that start it.
    copy.examinedEnd = copy.whole ? at : std::min(at + 16, bits.size());
    parsed.last[plane][copy.row] = static_cast<int32_t>(parsed.copies.size());
    parsed.copies.push_back(copy);
  }
  parsed.complete = true;
  return parsed;
}

uint32_t codesBefore(const std::vector<uint8_t>& file, const CodedStream& stream, const RowCopy& copy, uint64_t end) {
  const Bits bits(file.data() + stream.begin, stream.end - stream.begin);
  uint64_t at = copy.codes;
  return decodeCodes(bits, stream.tables[copy.plane], codesOf(stream.level, copy.plane), end, at);
}

uint32_t ParsedStream::damaged() const {
  uint32_t count = 0;
  for (const std::vector<int32_t>& rows : last) {
    for (const int32_t copy : rows) count += copy < 0 || !copies[static_cast<size_t>(copy)].whole;
  }
  return count;
}

}  // namespace pcd::fuzz
