/*
 * Gives the tests two decodings of one picture to compare: coreRows runs file bytes straight
 * through the core, and readAll goes through the C API in the caller's layout. Their buffers
 * compare equal only for a bottom-up B, G, R layout of the same depth without row padding.
 */
#include "CapiTestSupport.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace photocd::test {

std::vector<uint8_t> readFile(const std::string& path) {
  // A file that cannot be opened gives an empty vector, not a test failure.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t CoreRows::sample(uint32_t x, uint32_t y, int c) const {
  const size_t pixel = pcd::pixelBytes(depth);
  // Rows are stored bottom-up, so at height 128 row 0 from the top is stored row 127.
  const uint8_t* at = rows.data() + (size_t{height - 1 - y} * width + x) * pixel;
  if (depth == pcd::Depth::Bytes) return at[c];
  uint16_t word;
  std::memcpy(&word, at + 2 * c, 2);
  return word;
}

CoreRows coreRows(const std::vector<uint8_t>& file, pcd::Level level, pcd::Rendering rendering, pcd::Depth depth,
                  const pcd::OutputColour& colour) {
  CoreRows out;
  pcd::MemorySource source(file.data(), file.size());
  pcd::Image image;
  // EXPECT, since ASSERT cannot return from a function with a result; a failure is recorded and
  // the code runs on.
  EXPECT_EQ(image.open(source, level, rendering, pcd::heapMemory(), colour), pcd::Error::Ok);
  out.width = image.width();
  out.height = image.height();
  out.depth = depth;
  const size_t line = size_t{out.width} * pcd::pixelBytes(depth);
  out.rows.resize(line * out.height);
  // The third value is the full height, the fourth the last column, width - 1.
  const pcd::Rect all{0, 0, static_cast<int16_t>(out.height), static_cast<int16_t>(out.width - 1)};
  EXPECT_EQ(depth == pcd::Depth::Bytes ? image.read(all, out.rows.data(), line) : image.readWords(all, out.rows.data(), line),
            pcd::Error::Ok);
  // The core's words are little-endian; the C library hands the processor's own, as these.
  if (depth == pcd::Depth::Words) {
    for (size_t at = 0; at + 1 < out.rows.size(); at += 2) {
      // Bytes 0x34, 0x12 make 0x1234 on any processor.
      const uint16_t word = static_cast<uint16_t>(out.rows[at] | out.rows[at + 1] << 8);
      std::memcpy(&out.rows[at], &word, 2);
    }
  }
  return out;
}

std::vector<uint8_t> readAll(photocd_image* image, const photocd_layout& layout) {
  photocd_info info;
  if (photocd_get_info(image, &info) != PHOTOCD_OK) return {};
  // The stride must match the level or thumbnail now selected, as the height does.
  std::vector<uint8_t> buffer(layout.stride * info.height);
  if (photocd_read_image(image, buffer.data(), &layout) != PHOTOCD_OK) return {};
  return buffer;
}

}  // namespace photocd::test
