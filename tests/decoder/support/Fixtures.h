// Shared helpers of the decoder tests: fixture files from the writer, and whole decoded levels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pcd/Image.h"
#include "pcd/Writer.h"

namespace pcd::test {

// The scene, upright at the size the rotation code needs, written as an image pac.
std::vector<uint8_t> scenePac(const std::string& scene, uint8_t rotation);

// Rewrites the rotation bits of the attribute byte, in the IPI and in sector 0.
void setRotation(std::vector<uint8_t>& pac, uint8_t rotation);

// A whole presented level: bottom-up rows of B, G, R bytes (or, read as words, of B, G, R
// little-endian 16-bit words).
struct Decoded {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> bgr;

  // Pixel at column x, row y of the upright picture counted from the top.
  const uint8_t* upright(uint32_t x, uint32_t y) const { return bgr.data() + ((height - 1 - y) * size_t{width} + x) * 3; }
};

// Opens the bytes at the level and reads everything in one call; fails the test otherwise.
Decoded decodeAll(const std::vector<uint8_t>& pac, Level level, Rendering rendering = Rendering::Clip,
                  Depth depth = Depth::Bytes);

// Each output pixel is the mean of a factor x factor block of the input, per channel.
writer::RgbImage boxFilter(const writer::RgbImage& image, uint32_t factor);

// How many times a level is reduced from Base in each direction.
uint32_t reduction(Level level);

}  // namespace pcd::test
