#pragma once
// The pieces of a little-endian TIFF structure that both an EXIF block and a TIFF file are
// made of: entries of a directory, and the directory written with the values that do not
// fit its entries after it.
#include <cstdint>
#include <string>
#include <vector>

namespace tiff {

enum Type : uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7 };

struct Entry {
  uint16_t tag;
  Type type;
  std::vector<uint8_t> value;  // little-endian; ASCII with its NUL
  uint32_t count() const;
};

Entry ascii(uint16_t tag, const std::string& text);
Entry shorts(uint16_t tag, const std::vector<uint16_t>& values);
Entry longs(uint16_t tag, const std::vector<uint32_t>& values);
Entry rational(uint16_t tag, uint32_t numerator, uint32_t denominator);
Entry undefined(uint16_t tag, const std::vector<uint8_t>& bytes);
Entry bytes(uint16_t tag, const std::vector<uint8_t>& bytes);

void put16(std::vector<uint8_t>& out, uint16_t value);
void put32(std::vector<uint8_t>& out, uint32_t value);

// The bytes a directory of these entries takes, its spilled values included.
size_t directoryBytes(const std::vector<Entry>& entries);

// Appends the directory (entries in ascending tag order) to out, whose byte 0 is the
// structure's start, then the values longer than four bytes, each at an even offset; no
// directory follows it.
void putDirectory(std::vector<uint8_t>& out, const std::vector<Entry>& entries);

}  // namespace tiff
