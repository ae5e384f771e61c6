#include "DamageCheck.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "pcd/ByteSource.h"
#include "Promise.h"
#include "ReusedMemory.h"

namespace pcd::fuzz {

namespace {

using Reach = std::vector<std::vector<bool>>;  // per plane, per row

// Rows of the stream's planes whose last copy the flip of bits [first, end) may change.
Reach reachOf(const ParsedStream& before, const ParsedStream& after, uint64_t first, uint64_t end) {
  Reach reach(before.last.size());
  for (size_t plane = 0; plane < reach.size(); ++plane) {
    const std::vector<int32_t>& was = before.last[plane];
    const std::vector<int32_t>& is = after.last[plane];
    reach[plane].resize(was.size());
    for (size_t row = 0; row < was.size(); ++row) {
      bool untouched = was[row] < 0 && is[row] < 0;
      if (was[row] >= 0 && is[row] >= 0) {
        const RowCopy& copy = before.copies[static_cast<size_t>(was[row])];
        const bool readsFlipped = copy.codes < end && first < copy.examinedEnd;
        untouched = copy.codes == after.copies[static_cast<size_t>(is[row])].codes && !readsFlipped;
      }
      reach[plane][row] = !untouched;
    }
  }
  return reach;
}

// 4Base luma rows in reach, as the 16Base luma rows their enlargement predicts.
std::vector<bool> predictedFrom(const std::vector<bool>& fourBase) {
  const size_t rows = fourBase.size();
  std::vector<bool> sixteen(2 * rows);
  for (size_t row = 0; row < sixteen.size(); ++row) {
    const size_t y = row / 2;
    sixteen[row] = fourBase[y] || (row % 2 == 1 && fourBase[std::min(y + 1, rows - 1)]);
  }
  return sixteen;
}

// File bits [first, end) as bits of `stream`; an empty range where they miss it.
std::pair<uint64_t, uint64_t> bitsWithin(const CodedStream& stream, uint64_t first, uint64_t end) {
  const uint64_t begin = 8 * stream.begin;
  const uint64_t from = std::max(first, begin), to = std::min(end, 8 * stream.end);
  return from < to ? std::make_pair(from - begin, to - begin) : std::make_pair(uint64_t{0}, uint64_t{0});
}

}  // namespace

bool checkDamagedRows(const std::vector<uint8_t>& file, Level requested, const CodedLevels& levels,
                      const Image& image, const Damage& damage) {
  if (!damage.check) return false;
  const bool inFourBase = image.level() == Level::FourBase || damage.inFourBase;
  const CodedStream& stream = inFourBase ? levels.offered.fourBase : levels.offered.sixteenBase;
  const ParsedStream& before = inFourBase ? levels.fourBase : levels.sixteenBase;
  const bool sixteen = image.level() == Level::SixteenBase;
  if (!levels.fourBase.complete || (sixteen && !levels.sixteenBase.complete) || before.copies.empty()) return false;
  const RowCopy& target = before.copies[damage.row % before.copies.size()];
  if (target.examinedEnd == target.codes) return false;
  const uint64_t first = target.codes + damage.firstBit % (target.examinedEnd - target.codes);
  const uint64_t end = std::min<uint64_t>(first + damage.bits, target.examinedEnd);

  static std::vector<uint8_t> flipped;  // kept from input to input, as the target's file
  flipped.assign(file.begin(), file.end());
  for (uint64_t bit = first; bit < end; ++bit)
    flipped[stream.begin + bit / 8] ^= static_cast<uint8_t>(0x80 >> (bit % 8));
  // The flip may have moved where the levels are found, damaging an end marker.
  const OfferedLevel moved = offeredLevel(flipped, requested);
  if (moved.level != levels.offered.level || moved.fourBase.end != levels.offered.fourBase.end ||
      moved.sixteenBase.begin != levels.offered.sixteenBase.begin) {
    return false;
  }
  // Both levels' streams are parsed again: a 4Base end marker found only past 16Base's
  // start makes 4Base's stream hold 16Base's bytes too, and a flip there reaches both.
  const uint64_t fileFirst = 8 * stream.begin + first, fileEnd = 8 * stream.begin + end;
  const ParsedStream fourAfter = parseStream(flipped, levels.offered.fourBase);
  if (!fourAfter.complete) return false;
  const auto [fourFirst, fourEnd] = bitsWithin(levels.offered.fourBase, fileFirst, fileEnd);
  Reach reach = reachOf(levels.fourBase, fourAfter, fourFirst, fourEnd);
  uint32_t damagedRows = fourAfter.damaged();
  std::vector<bool> predictedInReach;
  ParsedStream sixteenAfter;
  if (sixteen) {
    sixteenAfter = parseStream(flipped, levels.offered.sixteenBase);
    if (!sixteenAfter.complete) return false;
    const auto [sixteenFirst, sixteenEnd] = bitsWithin(levels.offered.sixteenBase, fileFirst, fileEnd);
    predictedInReach = predictedFrom(reach[0]);
    reach = reachOf(levels.sixteenBase, sixteenAfter, sixteenFirst, sixteenEnd);
    for (size_t row = 0; row < reach[0].size(); ++row) reach[0][row] = reach[0][row] || predictedInReach[row];
    damagedRows += sixteenAfter.damaged();
  }
  const ParsedStream& after = inFourBase ? fourAfter : sixteenAfter;

  MemorySource source(flipped.data(), flipped.size());
  Image damaged;
  require(damaged.open(source, requested, Rendering::Clip, reusedMemory()) == Error::Ok && damaged.level() == image.level(),
          "bits flipped in a coded row leave the level offered");
  uint8_t pixel[3];
  require(damaged.read(Rect{0, 0, 1, 0}, pixel, sizeof pixel) == Error::Ok, "a damaged coded level reads");
  require(damaged.damagedRows() == damagedRows, "the damaged rows are those the streams' parses say");

  const Image::StoredPlanes was = image.storedPlanes(), is = damaged.storedPlanes();
  const uint8_t* planesWas[3] = {was.y, was.c1, was.c2};
  const uint8_t* planesIs[3] = {is.y, is.c1, is.c2};
  const auto rowOf = [&](const uint8_t* const (&planes)[3], size_t plane, size_t row) {
    return planes[plane] + row * (plane == 0 ? was.width : was.width / 2);
  };
  for (size_t plane = 0; plane < 3; ++plane) {
    const size_t width = plane == 0 ? was.width : was.width / 2;
    const size_t rows = plane == 0 ? was.height : was.height / 2;
    for (size_t row = 0; row < rows; ++row) {
      if (plane < reach.size() && reach[plane][row]) continue;
      require(std::memcmp(rowOf(planesWas, plane, row), rowOf(planesIs, plane, row), width) == 0,
              "damage in a coded row changes no row out of its reach");
    }
  }
  // The damaged row itself keeps the samples whose codes all lie before the first flipped
  // bit, where it is still the row's last copy, in the level presented, and its prediction
  // is untouched.
  const int32_t last = before.last[target.plane][target.row];
  const int32_t lastAfter = after.last[target.plane][target.row];
  const bool predictionTouched = sixteen && target.plane == 0 && predictedInReach[target.row];
  if ((!inFourBase || !sixteen) && !predictionTouched) {
    if (&before.copies[static_cast<size_t>(last)] == &target && lastAfter >= 0 &&
        after.copies[static_cast<size_t>(lastAfter)].codes == target.codes) {
      const uint32_t kept = codesBefore(file, stream, target, first);
      require(std::memcmp(rowOf(planesWas, target.plane, target.row), rowOf(planesIs, target.plane, target.row),
                          kept) == 0,
              "a damaged row keeps the samples decoded before the damage");
    }
  }
  return true;
}

}  // namespace pcd::fuzz
