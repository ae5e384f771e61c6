// Shared pieces of the C library's tests: files as bytes, a handle that closes itself, and
// the decoder core's own rows to compare against.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pcd/Image.h"
#include "photocd.h"

namespace photocd::test {

struct Destroy {
  void operator()(photocd_image* image) const { photocd_destroy(image); }
};
using Handle = std::unique_ptr<photocd_image, Destroy>;

inline Handle create() { return Handle(photocd_create()); }

std::vector<uint8_t> readFile(const std::string& path);

// The core's whole picture, bottom-up B, G, R bytes or little-endian words.
struct CoreRows {
  uint32_t width = 0, height = 0;
  pcd::Depth depth = pcd::Depth::Bytes;
  std::vector<uint8_t> rows;
  // Channel c (0 B, 1 G, 2 R) of the pixel at column x, row y from the top.
  uint32_t sample(uint32_t x, uint32_t y, int c) const;
};
CoreRows coreRows(const std::vector<uint8_t>& file, pcd::Level level, pcd::Rendering rendering, pcd::Depth depth,
                  const pcd::OutputColour& colour = {});

// The whole picture through the C API in the layout; empty on failure.
std::vector<uint8_t> readAll(photocd_image* image, const photocd_layout& layout);

}  // namespace photocd::test
