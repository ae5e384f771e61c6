// Files with the coded levels. After Base (which ends with sector 383): sectors 384-387
// zero; the 4Base table in sector 388; the 4Base rows from sector 389 up to V, the 4Base
// end sector. Then, at 16Base, sectors V .. V+11 zero, the three tables from sector V+12
// (zeros after them: the descriptor byte 0), the rows from sector V+14 up to the 16Base end
// sector, where the file ends. Each end sector is the first one after the level's end
// marker, which the IPI gives with the attribute byte, the extension end (0) and the
// interleave ratio (1); sector 0 repeats all of them.
#include <utility>

#include "ClosedLoop.h"
#include "LevelStream.h"
#include "PacHeader.h"
#include "pcd/Layout.h"
#include "pcd/Writer.h"
#include "Store.h"

namespace pcd::writer {

namespace {

using namespace layout;

constexpr uint32_t kFourBaseRows = levelSize(Level::FourBase).height;
constexpr uint32_t kSixteenBaseRows = levelSize(Level::SixteenBase).height;

void putBigEndian16(uint8_t* out, uint32_t value) {
  out[0] = static_cast<uint8_t>(value >> 8);
  out[1] = static_cast<uint8_t>(value);
}

// Appends a level's stream and gives its end sector.
uint32_t appendStream(std::vector<uint8_t>& file, const std::vector<uint8_t>& stream) {
  file.insert(file.end(), stream.begin(), stream.end());
  return static_cast<uint32_t>(file.size() / kSectorBytes);
}

uint8_t highestCode(Level highest) { return highest == Level::SixteenBase ? 2 : 1; }

void putHeader(std::vector<uint8_t>& file, const PacFields& fields, Level highest, uint32_t fourBaseEnd,
               uint32_t sixteenBaseEnd) {
  uint8_t* ipi = file.data() + kIpiOffset;
  const auto known = static_cast<uint8_t>(kRotationMask | (kHighestMask << kHighestShift));
  ipi[kIpiAttribute] = static_cast<uint8_t>((fields.attribute & ~known) | (fields.rotation & kRotationMask) |
                                            (highestCode(highest) << kHighestShift));
  putBigEndian16(ipi + kIpiFourBaseEnd, fourBaseEnd);
  putBigEndian16(ipi + kIpiSixteenBaseEnd, sixteenBaseEnd);
  putBigEndian16(ipi + kIpiExtensionEnd, 0);
  ipi[kIpiInterleave] = 1;
  repeatInSectorZero(file);
}

}  // namespace

std::vector<uint8_t> assemble(const PacFields& fields, const FullLevels& levels, Level highest, CodedPlanes* decoded) {
  if (decoded) *decoded = CodedPlanes{};
  if (highest == Level::Base) return assemble(fields, levels.raw);
  if (!isCoded(highest) || !hasSizeOf(levels.coded.fourBase, Level::FourBase) ||
      (highest == Level::SixteenBase && !hasSizeOf(levels.coded.sixteenBase, Level::SixteenBase))) {
    return {};
  }
  std::vector<uint8_t> file = assemble(fields, levels.raw);
  if (file.empty()) return {};

  CodedLevel fourBase = encodeFourBase(levels.raw[static_cast<size_t>(Level::Base)], levels.coded.fourBase);
  file.resize(size_t{kFourBaseDataSector} * kSectorBytes, 0);
  fourBase.tables[0].serialise(file.data() + size_t{kFourBaseTableSector} * kSectorBytes);
  const uint32_t fourBaseEnd = appendStream(
      file, writeLevelStream({{PlaneCode::Y, &fourBase.residuals[0], &fourBase.tables[0]}}, kFourBaseRows, true));

  uint32_t sixteenBaseEnd = 0;
  if (highest == Level::SixteenBase) {
    CodedLevel sixteenBase = encodeSixteenBase(fourBase.decoded, levels.coded.sixteenBase);
    file.resize(size_t{fourBaseEnd + kSixteenBaseDataOffset} * kSectorBytes, 0);
    uint8_t* table = file.data() + size_t{fourBaseEnd + kSixteenBaseTableOffset} * kSectorBytes;
    for (const CodeTable& t : sixteenBase.tables) {
      t.serialise(table);
      table += t.bytes();
    }
    const std::vector<CodedPlane> planes = {{PlaneCode::Y, &sixteenBase.residuals[0], &sixteenBase.tables[0]},
                                            {PlaneCode::C1, &sixteenBase.residuals[1], &sixteenBase.tables[1]},
                                            {PlaneCode::C2, &sixteenBase.residuals[2], &sixteenBase.tables[2]}};
    sixteenBaseEnd = appendStream(file, writeLevelStream(planes, kSixteenBaseRows, false));
    if (decoded) decoded->sixteenBase = std::move(sixteenBase.decoded);
  }
  if (decoded) decoded->fourBase = std::move(fourBase.decoded);
  putHeader(file, fields, highest, fourBaseEnd, sixteenBaseEnd);
  return file;
}

bool writeFullSizePac(const RgbImage& upright, const PacFields& fields, std::vector<uint8_t>& out,
                      std::string& error, Level highest, CodedPlanes* decoded) {
  if (highest != Level::Base && !isCoded(highest)) {
    error = "the highest level must be Base, 4Base or 16Base";
    return false;
  }
  RgbImage stored;
  if (!storeLandscapeAt(upright, fields.rotation, Level::SixteenBase, stored, error)) return false;
  out = assemble(fields, encodeFullLevels(stored), highest, decoded);
  return true;
}

}  // namespace pcd::writer
