/*
 * Turns the planes of a level into codable residuals and works out the planes that a reader gets
 * back from them. The lower level is interpolated to twice its size and subtracted from the
 * target, and histograms of the differences decide the code tables. The residuals are then moved
 * to values the tables can code, and only after that are the planes rebuilt, so the decoded planes
 * include that loss as well as the clipping.
 */
#include "ClosedLoop.h"

#include <algorithm>

#include "pcd/Interpolate.h"

namespace pcd::writer {

namespace {

// One plane of a level and its size.
struct PlaneRef {
  // A reference, not a copy: the Planes it was taken from must outlive it.
  const std::vector<uint8_t>& samples;
  uint32_t width;
  uint32_t height;
};

PlaneRef planeOf(const Planes& level, size_t index) {
  if (index == 0) return {level.y, level.width, level.height};
  return {index == 1 ? level.c1 : level.c2, level.width / 2, level.height / 2};
}

std::vector<uint8_t>& samplesOf(Planes& level, size_t index) {
  return index == 0 ? level.y : index == 1 ? level.c1 : level.c2;
}

// Target minus the prediction from `below`, clipped to what a byte holds.
ResidualPlane residualsAgainst(const PlaneRef& below, const std::vector<uint8_t>& target) {
  // The target must have exactly twice the width and height of `below`; the loops run by those
  // dimensions and do not check them against target.size().
  ResidualPlane residuals{2 * below.width, 2 * below.height, std::vector<int8_t>(target.size())};
  std::vector<uint8_t> prediction(residuals.width);
  for (uint32_t ty = 0; ty < residuals.height; ++ty) {
    interpolateRow(below.samples.data(), below.width, below.height, below.width, ty, prediction.data());
    const uint8_t* want = target.data() + size_t{ty} * residuals.width;
    int8_t* out = residuals.values.data() + size_t{ty} * residuals.width;
    // The bytes are subtracted as ints, so the difference can run from -255 to 255. A wanted 200
    // over a prediction of 50 gives 150, which is stored as 127.
    for (uint32_t x = 0; x < residuals.width; ++x) out[x] = static_cast<int8_t>(std::clamp(want[x] - prediction[x], -128, 127));
  }
  return residuals;
}

Histogram histogramOf(const ResidualPlane& residuals) {
  Histogram counts{};
  // Negative residuals land in the upper half: -1 is counted at index 255.
  for (const int8_t r : residuals.values) ++counts[static_cast<uint8_t>(r)];
  return counts;
}

// What a reader rebuilds: the prediction plus each residual, clamped; residuals null for none.
std::vector<uint8_t> rebuild(const PlaneRef& below, const ResidualPlane* residuals) {
  const uint32_t width = 2 * below.width;
  std::vector<uint8_t> out(size_t{width} * 2 * below.height);
  for (uint32_t ty = 0; ty < 2 * below.height; ++ty) {
    uint8_t* row = out.data() + size_t{ty} * width;
    if (residuals) {
      predictAndAdd(below.samples.data(), below.width, below.height, below.width, ty, residuals->row(ty), row);
    } else {
      interpolateRow(below.samples.data(), below.width, below.height, below.width, ty, row);
    }
  }
  return out;
}

CodedLevel encode(const Planes& below, const Planes& target, size_t codedPlanes, size_t tableEntries) {
  CodedLevel level;
  std::vector<Histogram> histograms;
  for (size_t p = 0; p < codedPlanes; ++p) {
    level.residuals.push_back(residualsAgainst(planeOf(below, p), planeOf(target, p).samples));
    histograms.push_back(histogramOf(level.residuals.back()));
  }
  // All histograms go in together because the planes share one budget of entries.
  level.tables = buildCodeTables(histograms, tableEntries);
  for (size_t p = 0; p < codedPlanes; ++p) {
    // This must come before the rebuild and before the stream is written. A residual left out of
    // the table has code length 0, so it would add no bits and the rest of its row would be read
    // out of step.
    for (int8_t& r : level.residuals[p].values) r = level.tables[p].nearest(r);
  }
  level.decoded.width = 2 * below.width;
  level.decoded.height = 2 * below.height;
  for (size_t p = 0; p < 3; ++p) {
    samplesOf(level.decoded, p) = rebuild(planeOf(below, p), p < codedPlanes ? &level.residuals[p] : nullptr);
  }
  return level;
}

}  // namespace

CodedLevel encodeFourBase(const Planes& base, const Planes& target) { return encode(base, target, 1, kFourBaseEntries); }

CodedLevel encodeSixteenBase(const Planes& fourBase, const Planes& target) {
  return encode(fourBase, target, 3, kSixteenBaseEntries);
}

}  // namespace pcd::writer
