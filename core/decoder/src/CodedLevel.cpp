#include "CodedLevel.h"

#include <algorithm>
#include <cstring>

#include "Fetch.h"
#include "Huffman.h"
#include "LevelRows.h"
#include "pcd/Interpolate.h"
#include "pcd/Layout.h"
#include "Progress.h"
#include "ThreadedRows.h"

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


// Decodes one level's rows into its planes from the reader's position on, a row at a time.
// Returns the source's failure, if any.
//
// An end marker met before every row has a copy may be a row header with a damaged bit:
// the level ends there only when no other marker follows within a row's reach.
Error decodeRows(CodedRowReader& reader, PlaneRows (&planes)[3], ProgressMeter& meter) {
  const uint32_t height = planes[0].height();
  const uint32_t limit = headerLimit(planes);
  uint32_t toRead = rowsToRead(planes);
  int8_t residuals[3072];
  RowHeader header;
  for (uint32_t headers = 0; headers < limit && reader.nextRow(header); ++headers) {
    if (header.row == height) {
      if (toRead == 0 || !reader.markerWithin(rowReach(planes[0].width()))) break;
      continue;
    }
    uint32_t r = 0;
    const PlaneRows* plane = planeOf(planes, header, r);
    if (plane == nullptr) continue;
    const uint32_t decoded = reader.decodeRow(*plane->table, plane->width(), residuals);
    plane->add(r, residuals, decoded);
    if (plane->state[r] == kMissing) {
      meter.advance(1);
      --toRead;
    }
    plane->state[r] = decoded == plane->width() ? kWhole : kPartial;
  }
  return reader.failure();
}

// Gives each row no copy reached its prediction, on the threads given; damaged counts rows
// not whole.
void completeRows(const PlaneRows (&planes)[3], const Threads& threads, ProgressMeter& meter, uint32_t& damaged) {
  for (const PlaneRows& plane : planes) {
    const uint32_t rows = plane.height();
    uint32_t predicted = 0;
    for (uint32_t r = 0; r < rows; ++r) {
      if (plane.table == nullptr || plane.state[r] == kMissing) ++predicted;
      if (plane.table != nullptr && plane.state[r] != kWhole) ++damaged;
    }
    constexpr uint32_t kRowsPerTask = 32;
    auto predict = [&plane](uint32_t task, uint32_t) {
      const uint32_t end = std::min(plane.height(), (task + 1) * kRowsPerTask);
      for (uint32_t r = task * kRowsPerTask; r < end; ++r) {
        if (plane.table == nullptr || plane.state[r] == kMissing) plane.predict(r);
      }
    };
    threads.run((rows + kRowsPerTask - 1) / kRowsPerTask, predict);
    meter.advance(predicted);
  }
}

// The level's stream held whole, its rows decoded on the threads; where the stream is not
// a plain run of rows, one after the other, or cannot be held, decodeRows reads it instead,
// so that the rows kept are the same.
Error decodeOnThreads(ByteSource& source, const Extent& extent, PlaneRows (&planes)[3], Memory& memory,
                      const Threads& threads, ProgressMeter& meter) {
  const uint64_t bytes = extent.rowsEnd - extent.rows;
  const MemoryBlock held = bytes <= SIZE_MAX - CodedRowReader::kPadBytes
                               ? MemoryBlock(memory, static_cast<size_t>(bytes) + CodedRowReader::kPadBytes)
                               : MemoryBlock();
  CodedRowReader reader;
  if (!held) {
    if (!reader.start(source, extent.rows, extent.rowsEnd, memory)) return Error::OutOfMemory;
    return decodeRows(reader, planes, meter);
  }
  if (const Error error = fetch(source, extent.rowsEnd, extent.rows, held.get(), static_cast<size_t>(bytes));
      error != Error::Ok) {
    return error;
  }
  std::memset(held.get() + bytes, 0, CodedRowReader::kPadBytes);
  reader.startHeld(held.get(), static_cast<size_t>(bytes), extent.rows);
  if (decodeRowsOnThreads(held.get(), static_cast<size_t>(bytes), extent.rows, planes, memory, threads, meter)) {
    return Error::Ok;
  }
  for (const PlaneRows& plane : planes) std::memset(plane.state, kMissing, plane.height());
  reader.seek(0);
  return decodeRows(reader, planes, meter);
}

// Builds `level` (4Base or 16Base) into `out`, allocated at its size, on `below`, the
// complete level under it.
Error buildLevel(ByteSource& source, const CodedTables& tables, Level level, const Planes& below, Memory& memory,
                 const Threads& threads, ProgressMeter& meter, Planes& out, uint32_t& damaged) {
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
  Error error = Error::Ok;
  if (threads.count() > 1) {
    error = decodeOnThreads(source, extent, planes, memory, threads, meter);
  } else {
    CodedRowReader reader;
    if (!reader.start(source, extent.rows, extent.rowsEnd, memory)) return Error::OutOfMemory;
    error = decodeRows(reader, planes, meter);
  }
  if (error == Error::Ok) completeRows(planes, threads, meter, damaged);
  return error;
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

void PlaneRows::add(uint32_t r, int8_t* residuals, uint32_t decoded) const {
  std::memset(residuals + decoded, 0, width() - decoded);
  predictAndAdd(source, sourceWidth, sourceHeight, sourceWidth, r, residuals, row(r));
}

uint32_t rowsToRead(const PlaneRows (&planes)[3]) {
  uint32_t rows = 0;
  for (const PlaneRows& plane : planes) rows += plane.table != nullptr ? plane.height() : 0;
  return rows;
}

const PlaneRows* planeOf(const PlaneRows (&planes)[3], const RowHeader& header, uint32_t& r) {
  if (header.plane == Plane::Invalid || header.row > planes[0].height()) return nullptr;
  const PlaneRows& plane = planes[header.plane == Plane::Y ? 0 : header.plane == Plane::C1 ? 1 : 2];
  if (plane.table == nullptr) return nullptr;
  r = header.plane == Plane::Y ? header.row : header.row / 2u;
  return &plane;
}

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
                       const Threads& threads, ProgressMeter& meter, Planes& out, DamagedRows& damaged) {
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
  if (const Error error = buildLevel(source, tables, Level::FourBase, base, memory, threads, meter, fourBase, damaged.fourBase);
      error != Error::Ok) {
    return error;
  }
  base.release();
  if (level == Level::FourBase) {
    out = std::move(fourBase);
    return Error::Ok;
  }
  if (!out.allocate(memory, levelSize(Level::SixteenBase))) return Error::OutOfMemory;
  return buildLevel(source, tables, Level::SixteenBase, fourBase, memory, threads, meter, out, damaged.sixteenBase);
}

}  // namespace pcd
