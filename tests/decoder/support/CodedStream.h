// A coded level's bit stream cut into its rows and put together again, so that tests can
// drop, repeat, reorder, damage or surround rows with garbage, on any bit boundary.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pcd/Image.h"

namespace pcd::test {

using Bits = std::vector<bool>;

// One piece of a stream: a row (marker, header, payload) or, if raw, the payload bits alone.
struct Piece {
  uint8_t plane = 0;  // 0 Y, 1 invalid, 2 C1, 3 C2
  uint16_t number = 0;
  Bits payload;
  bool raw = false;
};

// The rows of file bytes [begin, end), from each marker to the next; the end marker is the
// last piece, with its number and an empty payload. Relies on the writer's rule that no
// marker pattern occurs inside a row.
std::vector<Piece> splitRows(const std::vector<uint8_t>& file, size_t begin, size_t end);

// The pieces one after another from bit 0 of `begin`, the rest up to `end` zero. Fails the
// test if they do not fit.
void replaceStream(std::vector<uint8_t>& file, size_t begin, size_t end, const std::vector<Piece>& pieces);

// Where the coded levels' rows lie in a file, from its IPI's end sectors.
struct StreamExtent {
  size_t begin, end;
};
StreamExtent fourBaseRows(const std::vector<uint8_t>& file);
StreamExtent sixteenBaseRows(const std::vector<uint8_t>& file);

// The whole file.
std::vector<uint8_t> readFile(const std::string& path);

// A decoded coded level's planes, copied out of the image.
struct CodedPlanes {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> y, c1, c2;
  std::vector<uint8_t> rows;  // the picture as bottom-up B, G, R bytes
  uint32_t damagedRows = 0;
};
// Opens the bytes at the level, reads all; fails the test unless that level is presented,
// and unless every plane, row and count is the same on several threads as on one.
CodedPlanes decodePlanes(const std::vector<uint8_t>& file, Level level);

}  // namespace pcd::test
