/*
 * Lists the bundled samples and builds their file bytes in memory. makeSample paints the card
 * upright, turns it to the stored orientation, encodes the levels, puts the highlight codes into
 * them and assembles the file.
 */
#include "BundledSamples.h"

#include "Highlights.h"
#include "TestCard.h"
#include "pcd/Level.h"

namespace {

constexpr uint32_t kCreated = 1767225600;  // 2026-01-01 00:00 UTC, fixed for stable bytes

}  // namespace

const std::vector<BundledSample>& bundledSamples() {
  static const std::vector<BundledSample> samples = {
      {"landscape.pcd", 0}, {"portrait-ccw.pcd", 1}, {"portrait-cw.pcd", 3}};
  return samples;
}

bool makeSample(const BundledSample& sample, std::vector<uint8_t>& bytes, std::string& error) {
  const pcd::LevelSize full = pcd::levelSize(pcd::Level::SixteenBase);
  // Odd rotations, 1 and 3, are portrait: the card is painted 2048 x 3072 and storeLandscape turns
  // it to 3072 x 2048.
  const bool portrait = (sample.rotation & 1) != 0;
  const TestCard card =
      portrait ? paintTestCard(full.height, full.width) : paintTestCard(full.width, full.height);
  pcd::writer::RgbImage stored, marks;
  if (!pcd::writer::storeLandscape(card.picture, sample.rotation, stored, error) ||
      !pcd::writer::storeLandscape(card.highlights, sample.rotation, marks, error))
    return false;
  pcd::writer::FullLevels levels = pcd::writer::encodeFullLevels(stored);
  // Has to follow the encoding, which would overwrite these codes.
  storeHighlights(marks, levels);

  pcd::writer::PacFields fields;
  fields.rotation = sample.rotation;
  fields.created = kCreated;
  fields.modified = kCreated;
  fields.productType = "TEST CARD";
  bytes = pcd::writer::assemble(fields, levels, pcd::Level::SixteenBase);
  if (bytes.empty()) error = "the writer refused the levels";
  return !bytes.empty();
}
