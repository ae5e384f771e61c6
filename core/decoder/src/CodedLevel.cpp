#include "CodedLevel.h"

#include <cstring>

#include "Fetch.h"
#include "Huffman.h"
#include "pcd/Interpolate.h"
#include "pcd/Layout.h"
#include "Progress.h"

namespace pcd {

namespace {

using layout::kSectorBytes;

// Where a coded level's tables and rows lie, in file bytes.
struct Extent {
  uint64_t tables;  // its tables run up to where its rows start
  uint64_t rows, rowsEnd;
  uint32_t tableCount;
};

Extent extentOf(const CodedTables& tables, Level level) {
  if (level == Level::FourBase) {
    return {uint64_t{layout::kFourBaseTableSector} * kSectorBytes, uint64_t{layout::kFourBaseDataSector} * kSectorBytes,
            tables.fourBaseRowsEnd, 1};
  }
  return {tables.sixteenBaseTables, tables.sixteenBaseTables + sizeof tables.sixteenBase, tables.sixteenBaseRowsEnd,
          3};
}

const uint8_t* tableBytes(const CodedTables& tables, Level level) {
  return level == Level::FourBase ? tables.fourBase : tables.sixteenBase;
}

static_assert(sizeof(CodedTables::fourBase) ==
              (layout::kFourBaseDataSector - layout::kFourBaseTableSector) * kSectorBytes);
static_assert(sizeof(CodedTables::sixteenBase) ==
              (layout::kSixteenBaseDataOffset - layout::kSixteenBaseTableOffset) * kSectorBytes);

// One plane of a coded level: its prediction's source (the same plane a level below), its
// rows, its code table (none where the plane has no residuals), and what each row got:
// 0 nothing yet, 1 decoded in part, 2 decoded whole.
struct PlaneRows {
  const uint8_t* source;
  uint32_t sourceWidth, sourceHeight;
  uint8_t* rows;
  const CodeTable* table;
  uint8_t* state;

  uint32_t width() const { return 2 * sourceWidth; }
  uint32_t height() const { return 2 * sourceHeight; }
  uint8_t* row(uint32_t r) const { return rows + size_t{r} * width(); }
  void predict(uint32_t r) const { interpolateRow(source, sourceWidth, sourceHeight, sourceWidth, r, row(r)); }
};

enum : uint8_t { kMissing = 0, kPartial = 1, kWhole = 2 };

// Decodes one level's rows into its planes, then gives each row no copy reached its
// prediction. Returns the source's failure, if any; damaged counts rows not whole.
//
// An end marker met before every row has a copy may be a row header with a damaged bit:
// the level ends there only when no other marker follows within a row's reach.
Error decodeRows(ByteSource& source, const Extent& extent, PlaneRows (&planes)[3], Memory& memory,
                 ProgressMeter& meter, uint32_t& damaged) {
  const uint32_t height = planes[0].height();
  // A level holds at most its luma and chroma rows and the end marker; twice that many
  // headers is room for repeats, and still bounds a stream of nothing but markers.
  const uint32_t headerLimit = 4 * height;
  uint32_t rowsToRead = 0;
  for (const PlaneRows& plane : planes) rowsToRead += plane.table != nullptr ? plane.height() : 0;
  CodedRowReader reader;
  if (!reader.start(source, extent.rows, extent.rowsEnd, memory)) return Error::OutOfMemory;
  int8_t residuals[3072];
  RowHeader header;
  for (uint32_t headers = 0; headers < headerLimit && reader.nextRow(header); ++headers) {
    if (header.row == height) {
      if (rowsToRead == 0 || !reader.markerWithin(rowReach(planes[0].width()))) break;
      continue;
    }
    if (header.plane == Plane::Invalid || header.row > height) continue;
    const PlaneRows& plane = planes[header.plane == Plane::Y ? 0 : header.plane == Plane::C1 ? 1 : 2];
    if (plane.table == nullptr) continue;
    const uint32_t r = header.plane == Plane::Y ? header.row : header.row / 2u;
    const uint32_t count = plane.width();
    const uint32_t decoded = reader.decodeRow(*plane.table, count, residuals);
    std::memset(residuals + decoded, 0, count - decoded);
    predictAndAdd(plane.source, plane.sourceWidth, plane.sourceHeight, plane.sourceWidth, r, residuals, plane.row(r));
    if (plane.state[r] == kMissing) {
      meter.advance(1);
      --rowsToRead;
    }
    plane.state[r] = decoded == count ? kWhole : kPartial;
  }
  if (reader.failure() != Error::Ok) return reader.failure();
  for (const PlaneRows& plane : planes) {
    const uint32_t rows = plane.height();
    for (uint32_t r = 0; r < rows; ++r) {
      if (plane.table == nullptr || plane.state[r] == kMissing) {
        plane.predict(r);
        meter.advance(1);
      }
      if (plane.table != nullptr && plane.state[r] != kWhole) ++damaged;
    }
  }
  return Error::Ok;
}

// Builds `level` (4Base or 16Base) into `out`, allocated at its size, on `below`, the
// complete level under it.
Error buildLevel(ByteSource& source, const CodedTables& tables, Level level, const Planes& below, Memory& memory,
                 ProgressMeter& meter, Planes& out, uint32_t& damaged) {
  const Extent extent = extentOf(tables, level);
  CodeTable parsed[3];
  // chooseLevel parsed these very bytes before it offered the level.
  if (!parseTables(tableBytes(tables, level), static_cast<size_t>(extent.rows - extent.tables), extent.tableCount,
                   parsed)) {
    return Error::Truncated;
  }
  const LevelSize size = levelSize(level);
  const MemoryBlock state(memory, 2 * size_t{size.height});
  if (!state) return Error::OutOfMemory;
  std::memset(state.get(), kMissing, 2 * size_t{size.height});
  const bool chromaCoded = level == Level::SixteenBase;
  const uint32_t w = below.width(), h = below.height();
  PlaneRows planes[3] = {
      {below.y(), w, h, out.y(), &parsed[0], state.get()},
      {below.c1(), w / 2, h / 2, out.c1(), chromaCoded ? &parsed[1] : nullptr, state.get() + size.height},
      {below.c2(), w / 2, h / 2, out.c2(), chromaCoded ? &parsed[2] : nullptr,
       state.get() + size.height + size.height / 2},
  };
  return decodeRows(source, extent, planes, memory, meter, damaged);
}

// Base as stored, through `scratch`, which holds its bytes until they are sorted into planes.
Error readBase(ByteSource& source, uint8_t* scratch, Planes& base) {
  const LevelGeometry stored = geometry(Level::Base);
  if (const Error error = fetch(source, stored.end(), stored.offset, scratch, stored.bytes()); error != Error::Ok) {
    return error;
  }
  const size_t w = stored.width, half = w / 2;
  for (size_t k = 0; k < stored.pairs(); ++k) {
    const uint8_t* pair = scratch + k * stored.pairBytes();
    std::memcpy(base.y() + 2 * k * w, pair, 2 * w);
    std::memcpy(base.c1() + k * half, pair + 2 * w, half);
    std::memcpy(base.c2() + k * half, pair + 2 * w + half, half);
  }
  return Error::Ok;
}

}  // namespace

bool Planes::allocate(Memory& memory, LevelSize size) {
  width_ = size.width;
  height_ = size.height;
  block_ = MemoryBlock(memory, size_t{size.width} * size.height * 3 / 2);
  return static_cast<bool>(block_);
}

uint64_t codedLevelUnits(Level level) {
  // Every row of every plane once, 4Base and, for 16Base, 16Base too; and the Base fetch.
  const uint64_t fourBase = 2 * levelSize(Level::FourBase).height;
  return 1 + fourBase + (level == Level::SixteenBase ? 2 * levelSize(Level::SixteenBase).height : 0);
}

Error decodeCodedLevel(ByteSource& source, const CodedTables& tables, Level level, Memory& memory,
                       ProgressMeter& meter, Planes& out, DamagedRows& damaged) {
  damaged = {};
  // 4Base's memory holds the stored Base bytes until 4Base is built there: one block less.
  Planes base, fourBase;
  if (!base.allocate(memory, levelSize(Level::Base)) || !fourBase.allocate(memory, levelSize(Level::FourBase))) {
    return Error::OutOfMemory;
  }
  static_assert(uint64_t{levelSize(Level::FourBase).width} * levelSize(Level::FourBase).height * 3 / 2 >=
                    geometry(Level::Base).bytes(),
                "Base fits 4Base's planes");
  if (const Error error = readBase(source, fourBase.y(), base); error != Error::Ok) return error;
  meter.advance(1);
  if (const Error error = buildLevel(source, tables, Level::FourBase, base, memory, meter, fourBase, damaged.fourBase);
      error != Error::Ok) {
    return error;
  }
  base.release();
  if (level == Level::FourBase) {
    out = std::move(fourBase);
    return Error::Ok;
  }
  if (!out.allocate(memory, levelSize(Level::SixteenBase))) return Error::OutOfMemory;
  return buildLevel(source, tables, Level::SixteenBase, fourBase, memory, meter, out, damaged.sixteenBase);
}

}  // namespace pcd
