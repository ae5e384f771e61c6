#include "LevelChoice.h"

#include <algorithm>
#include <cstring>

#include "Fetch.h"
#include "Huffman.h"
#include "pcd/Memory.h"

namespace pcd {

namespace {

using layout::kSectorBytes;

constexpr uint64_t sectorStart(uint64_t sector) { return sector * kSectorBytes; }

bool attributeOffers(const PacInfo& info, Level level) {
  if (info.highest == Highest::Unknown) return false;
  return level == Level::FourBase ? info.highest >= Highest::FourBase : info.highest == Highest::SixteenBase;
}

// Reads a level's table sectors as far as the file holds them, zeros past its end, and
// parses `count` tables from their start; loss says why they do not parse.
Error readTables(ByteSource& source, uint64_t fileSize, uint64_t offset, uint8_t* bytes, size_t size, uint32_t count,
                 LevelLoss& loss) {
  const size_t held = offset < fileSize ? static_cast<size_t>(std::min<uint64_t>(size, fileSize - offset)) : 0;
  if (held != 0) {
    if (const Error error = fetch(source, fileSize, offset, bytes, held); error != Error::Ok) return error;
  }
  std::memset(bytes + held, 0, size - held);
  CodeTable parsed[3];
  loss = parseTables(bytes, held, count, parsed) ? LevelLoss::None
         : held < size                           ? LevelLoss::TablesCut
                                                 : LevelLoss::TablesDamaged;
  return Error::Ok;
}

// The first 4Base end marker in file bytes [begin, end): a marker whose row number is the
// level's height with no other marker within a row's reach after it. found says whether
// there is one, marker where it starts, in file bits.
Error findEndMarker(ByteSource& source, uint64_t begin, uint64_t end, bool& found, uint64_t& marker) {
  found = false;
  CodedRowReader reader;
  // Not the image's working memory: open takes none of that.
  if (!reader.start(source, begin, end, heapMemory())) return Error::OutOfMemory;
  const LevelSize size = levelSize(Level::FourBase);
  RowHeader header;
  while (reader.nextRow(header)) {
    if (header.row == size.height && !reader.markerWithin(rowReach(size.width))) {
      found = true;
      marker = reader.position() - layout::kMarkerBits - layout::kRowHeaderBits;
      break;
    }
  }
  return reader.failure();
}

// The sector after the one in which the 4Base end marker starts, 0 when none is found:
// looked for in the sector before V first, where the header puts it, then from the first
// row on.
Error locateFourBaseEnd(ByteSource& source, uint64_t fileSize, uint64_t v, uint64_t& endSector) {
  endSector = 0;
  bool found = false;
  uint64_t marker = 0;
  if (v > layout::kFourBaseDataSector && sectorStart(v - 1) < fileSize) {
    const Error error = findEndMarker(source, sectorStart(v - 1), std::min(sectorStart(v), fileSize), found, marker);
    if (error != Error::Ok) return error;
  }
  if (!found) {
    const Error error = findEndMarker(source, sectorStart(layout::kFourBaseDataSector), fileSize, found, marker);
    if (error != Error::Ok) return error;
  }
  if (found) endSector = marker / 8 / kSectorBytes + 1;
  return Error::Ok;
}

}  // namespace

Error chooseLevel(ByteSource& source, uint64_t fileSize, const PacInfo& info, Level requested, Level& chosen,
                  CodedTables& tables, MissingLevel& missing) {
  if (fileSize < geometry(isCoded(requested) ? Level::Base : requested).end()) return Error::Truncated;
  chosen = isCoded(requested) ? Level::Base : requested;
  missing = {};
  if (!isCoded(requested) || !attributeOffers(info, Level::FourBase)) return Error::Ok;
  const auto miss = [&missing](Level level, LevelLoss loss) {
    missing = {level, loss};
    return Error::Ok;
  };

  LevelLoss loss = LevelLoss::None;
  if (const Error error = readTables(source, fileSize, sectorStart(layout::kFourBaseTableSector), tables.fourBase,
                                     sizeof tables.fourBase, 1, loss);
      error != Error::Ok) {
    return error;
  }
  if (loss != LevelLoss::None) return miss(Level::FourBase, loss);
  if (fileSize <= sectorStart(layout::kFourBaseDataSector)) return miss(Level::FourBase, LevelLoss::RowsCut);
  uint64_t endSector = 0;
  if (const Error error = locateFourBaseEnd(source, fileSize, info.fourBaseEnd, endSector); error != Error::Ok) {
    return error;
  }
  // Where no end marker is found (a file cut inside 4Base's rows, a damaged marker), the
  // header's V if it leaves room for rows.
  const uint64_t v = info.fourBaseEnd > layout::kFourBaseDataSector ? info.fourBaseEnd : 0;
  const uint64_t rowsEnd = endSector != 0 ? endSector : v;
  if (rowsEnd == 0) return miss(Level::FourBase, LevelLoss::RowsNotFound);
  tables.fourBaseRowsEnd = std::min(sectorStart(rowsEnd), fileSize);
  chosen = Level::FourBase;

  if (requested < Level::SixteenBase || !attributeOffers(info, Level::SixteenBase)) return Error::Ok;
  // After the end marker's sector first; then after V, where the header says otherwise.
  const uint64_t places[] = {rowsEnd, v};
  const size_t tried = v == 0 || v == rowsEnd ? 1 : 2;
  LevelLoss firstLoss = LevelLoss::None;
  for (size_t i = 0; i < tried; ++i) {
    const uint64_t at = sectorStart(places[i] + layout::kSixteenBaseTableOffset);
    const Error error = readTables(source, fileSize, at, tables.sixteenBase, sizeof tables.sixteenBase, 3, loss);
    if (error != Error::Ok) return error;
    if (loss == LevelLoss::None) {
      tables.sixteenBaseTables = at;
      break;
    }
    if (i == 0) firstLoss = loss;
  }
  if (loss != LevelLoss::None) return miss(Level::SixteenBase, firstLoss);
  const uint64_t rows = tables.sixteenBaseTables + sizeof tables.sixteenBase;
  if (fileSize <= rows) return miss(Level::SixteenBase, LevelLoss::RowsCut);
  tables.sixteenBaseRowsEnd = fileSize;
  chosen = Level::SixteenBase;
  return Error::Ok;
}

}  // namespace pcd
