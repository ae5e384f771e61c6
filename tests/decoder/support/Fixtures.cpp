/*
 * Makes image pacs in memory, changes their rotation bits, decodes whole levels and shrinks
 * pictures by averaging. The expectations are non-fatal: after a failure a helper still returns,
 * perhaps with an empty or incomplete result.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

#include "pcd/Layout.h"
#include "pcd/Scene.h"

namespace pcd::test {

std::vector<uint8_t> scenePac(const std::string& scene, uint8_t rotation) {
  std::vector<uint8_t> pac;
  std::string error;
  EXPECT_TRUE(writer::writeScenePac(scene, rotation, pac, error)) << error;
  return pac;
}

void setRotation(std::vector<uint8_t>& pac, uint8_t rotation) {
  const auto patch = [&](size_t at) {
    // The rotation is ORed in unmasked, so it must lie within kRotationMask or it would alter the
    // neighbouring bits.
    pac[at] = static_cast<uint8_t>((pac[at] & ~layout::kRotationMask) | rotation);
  };
  patch(layout::kIpiOffset + layout::kIpiAttribute);
  for (size_t i = 0; i < 4; ++i) patch(offsetof(layout::SectorZero, copies) + i);
}

Decoded decodeAll(const std::vector<uint8_t>& pac, Level level, Rendering rendering, Depth depth) {
  MemorySource source(pac.data(), pac.size());
  Image image;
  Decoded out;
  EXPECT_EQ(image.open(source, level, rendering), Error::Ok);
  if (!image.isOpen()) return out;
  out.width = image.width();
  out.height = image.height();
  // Rows are packed without padding, which upright() counts on for byte pixels.
  const size_t line = size_t{out.width} * pixelBytes(depth);
  out.bgr.resize(line * out.height);
  const Rect all{0, 0, static_cast<int16_t>(out.height), static_cast<int16_t>(out.width - 1)};
  const Error read = depth == Depth::Bytes ? image.read(all, out.bgr.data(), line)
                                           : image.readWords(all, out.bgr.data(), line);
  EXPECT_EQ(read, Error::Ok);
  return out;
}

writer::RgbImage boxFilter(const writer::RgbImage& image, uint32_t factor) {
  // Columns and rows left over are dropped: width 7 at factor 2 gives 3.
  writer::RgbImage out(image.width / factor, image.height / factor);
  for (uint32_t y = 0; y < out.height; ++y) {
    for (uint32_t x = 0; x < out.width; ++x) {
      for (int channel = 0; channel < 3; ++channel) {
        uint32_t sum = 0;
        for (uint32_t dy = 0; dy < factor; ++dy) {
          for (uint32_t dx = 0; dx < factor; ++dx) sum += image.at(x * factor + dx, y * factor + dy)[channel];
        }
        // Adding half the block's area rounds to nearest: factor 2 and sum 10 give 12 / 4 = 3, not
        // 2.
        out.at(x, y)[channel] = static_cast<uint8_t>((sum + factor * factor / 2) / (factor * factor));
      }
    }
  }
  return out;
}

uint32_t reduction(Level level) { return geometry(Level::Base).width / geometry(level).width; }

}  // namespace pcd::test
