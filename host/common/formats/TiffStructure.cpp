/*
 * Encodes directory entries as little-endian bytes and lays them out as a TIFF directory. The
 * makers turn values into bytes at once, and count() works their number back out from type and
 * size. directoryBytes and putDirectory share the rules for spilling and padding, so a change to
 * one needs the same change in the other.
 */
#include "TiffStructure.h"

namespace tiff {

// TIFF counts values, not bytes: a kShort entry of 6 bytes counts 3.
uint32_t Entry::count() const {
  const size_t size = type == kShort      ? value.size() / 2
                      : type == kLong     ? value.size() / 4
                      : type == kRational ? value.size() / 8
                                          : value.size();
  return static_cast<uint32_t>(size);
}

// Byte by byte: GCC 12 at -O3 takes the insertion of an initializer list into an empty
// vector for a write past its end (-Wstringop-overflow), a false alarm push_back avoids.
void put16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

// The NUL belongs to the value, so "ab" counts 3.
Entry ascii(uint16_t tag, const std::string& text) {
  Entry entry{tag, kAscii, std::vector<uint8_t>(text.begin(), text.end())};
  entry.value.push_back(0);
  return entry;
}

Entry shorts(uint16_t tag, const std::vector<uint16_t>& values) {
  Entry entry{tag, kShort, {}};
  for (const uint16_t v : values) put16(entry.value, v);
  return entry;
}

Entry longs(uint16_t tag, const std::vector<uint32_t>& values) {
  Entry entry{tag, kLong, {}};
  for (const uint32_t v : values) put32(entry.value, v);
  return entry;
}

Entry rational(uint16_t tag, uint32_t numerator, uint32_t denominator) {
  Entry entry{tag, kRational, {}};
  put32(entry.value, numerator);
  put32(entry.value, denominator);
  return entry;
}

Entry undefined(uint16_t tag, const std::vector<uint8_t>& bytes) { return {tag, kUndefined, bytes}; }

Entry bytes(uint16_t tag, const std::vector<uint8_t>& bytes) { return {tag, kByte, bytes}; }

size_t directoryBytes(const std::vector<Entry>& entries) {
  // The number of entries, 12 bytes for each and the next directory's offset: one entry with a
  // 7-byte value takes 2 + 12 + 4 + 7 + 1 = 26.
  size_t bytes = 2 + 12 * entries.size() + 4;
  for (const Entry& entry : entries) {
    if (entry.value.size() > 4) bytes += entry.value.size() + entry.value.size() % 2;
  }
  return bytes;
}

void putDirectory(std::vector<uint8_t>& out, const std::vector<Entry>& entries) {
  // Where the spilled values will start; it is even only when out.size() is, and the even offsets
  // rest on that.
  const size_t values = out.size() + 2 + 12 * entries.size() + 4;
  std::vector<uint8_t> spilled;
  put16(out, static_cast<uint16_t>(entries.size()));
  for (const Entry& entry : entries) {
    put16(out, entry.tag);
    put16(out, entry.type);
    put32(out, entry.count());
    if (entry.value.size() <= 4) {
      std::vector<uint8_t> inline4 = entry.value;
      inline4.resize(4, 0);
      out.insert(out.end(), inline4.begin(), inline4.end());
    } else {
      put32(out, static_cast<uint32_t>(values + spilled.size()));
      spilled.insert(spilled.end(), entry.value.begin(), entry.value.end());
      // The padding byte is not in the entry's count; it keeps the next value's offset even.
      if (spilled.size() % 2) spilled.push_back(0);
    }
  }
  put32(out, 0);
  out.insert(out.end(), spilled.begin(), spilled.end());
}

}  // namespace tiff
