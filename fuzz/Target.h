// The decoder core's fuzz target, shared by the libFuzzer entry point and the plain replay
// program. It opens the input as an image pac, reads the rectangles its control bytes ask
// for (Controls.h) and aborts when the decoder breaks one of its promises: an open that
// succeeds or fails against the file's own header and length, the upright size, the status
// of each read, bytes written outside what a read may write, rows that differ from a read
// of the whole level, a turned level that is not the stored one turned, progress out of
// order, and a failure that is not sticky. An overview file must show the thumbnails its
// count and length give. For the coded levels, a model written from the
// format (CodedModel.h) says which level must be presented and how many rows are damaged,
// and damage to one row must not reach past it (DamageCheck.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace pcd::fuzz {

void runImagePac(const uint8_t* data, size_t size);

// What the runs so far reached: how many presented a coded level, how many of those ran the
// damaged-row check, how many opened images were read as 16-bit words, how many opened as an
// overview's sheet, and how many opened in each colour space with its conversion (a space
// other than sRGB, D50, or an exposure), and with an exposure.
struct Tally {
  uint64_t executions = 0;
  uint64_t fourBase = 0, sixteenBase = 0;
  uint64_t damageChecks = 0;
  uint64_t words = 0;
  uint64_t overviews = 0;
  uint64_t converted[4] = {};  // by ColourSpace
  uint64_t exposed = 0;
};
const Tally& tally();

}  // namespace pcd::fuzz
