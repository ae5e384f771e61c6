#include "ThreadedRows.h"

#include <algorithm>
#include <cstring>

#include "pcd/Layout.h"

namespace pcd {

namespace {

constexpr unsigned kHeaderWithMarker = layout::kMarkerBits + layout::kRowHeaderBits;
constexpr uint32_t kNoPlane = 3;

// A marker found: where it starts, where the reader goes on after it (past its header, or
// past the row's codes), and the plane and row its header names.
struct Mark {
  uint32_t at, after;
  uint32_t row;
  uint32_t plane;  // kNoPlane for a header that carries no row
};

// Every marker that starts from bit 0 up to `last`, in order, into marks; false when there
// are more than `limit`.
bool findMarks(const CodedRowReader& stream, size_t last, uint32_t limit, Memory& memory, const Threads& threads,
               Mark* marks, uint32_t& count) {
  const auto chunks = static_cast<uint32_t>(std::min<size_t>(4 * threads.count(), last / 65536 + 1));
  const size_t capacity = size_t{limit} + 1;
  const MemoryBlock found(memory, sizeof(uint32_t) * (chunks * capacity + chunks));
  if (!found) return false;
  auto* starts = reinterpret_cast<uint32_t*>(found.get());
  uint32_t* counts = starts + chunks * capacity;
  const size_t span = last / chunks + 1;
  auto scan = [&](uint32_t chunk, uint32_t) {
    const size_t from = chunk * span, to = std::min(last, from + span - 1);
    uint32_t* out = starts + chunk * capacity;
    uint32_t n = 0;
    for (size_t at = stream.findMarker(from, to); at <= to && n < capacity; at = stream.findMarker(at + 1, to)) {
      out[n++] = static_cast<uint32_t>(at);
    }
    counts[chunk] = n;
  };
  threads.run(chunks, scan);
  count = 0;
  for (uint32_t chunk = 0; chunk < chunks; ++chunk) {
    if (count + counts[chunk] > limit) return false;
    for (uint32_t k = 0; k < counts[chunk]; ++k) marks[count++].at = starts[chunk * capacity + k];
  }
  return true;
}

}  // namespace

bool decodeRowsOnThreads(const uint8_t* bytes, size_t size, uint64_t begin, PlaneRows (&planes)[3], Memory& memory,
                         const Threads& threads, ProgressMeter& meter) {
  CodedRowReader stream;
  stream.startHeld(bytes, size, begin);
  const size_t bits = stream.heldBits();
  if (bits > UINT32_MAX - kHeaderWithMarker - rowReach(planes[0].width())) return false;
  if (bits < kHeaderWithMarker) return true;  // no marker: every row its prediction
  const size_t last = bits - kHeaderWithMarker;
  const uint32_t height = planes[0].height(), limit = headerLimit(planes);
  const MemoryBlock block(memory, (sizeof(Mark) + sizeof(uint32_t)) * size_t{limit});
  if (!block) return false;
  auto* marks = reinterpret_cast<Mark*>(block.get());
  auto* rowMarks = reinterpret_cast<uint32_t*>(marks + limit);
  uint32_t count = 0;
  if (!findMarks(stream, last, limit, memory, threads, marks, count)) return false;

  // The headers in stream order, as one reader meets them: the rows claimed, and where the
  // end marker that ends the level lies.
  uint32_t toRead = rowsToRead(planes), rows = 0, chain = count;
  for (uint32_t i = 0; i < count; ++i) {
    Mark& mark = marks[i];
    const uint32_t bits16 = stream.peekAt(mark.at + layout::kMarkerBits, layout::kRowHeaderBits);
    const RowHeader header{static_cast<Plane>(bits16 >> 14), static_cast<uint16_t>(bits16 >> 1 & 0x1FFF)};
    mark.after = mark.at + kHeaderWithMarker;
    mark.plane = kNoPlane;
    if (header.row == height) {
      // The reader looks for the next marker from past this header on.
      if (i + 1 < count && marks[i + 1].at < mark.after) return false;
      const bool within = i + 1 < count && marks[i + 1].at <= std::min<size_t>(last, mark.after + rowReach(planes[0].width()));
      if (toRead == 0 || !within) {
        chain = i + 1;
        break;
      }
      continue;
    }
    uint32_t r = 0;
    const PlaneRows* plane = planeOf(planes, header, r);
    if (plane == nullptr) continue;
    if (plane->state[r] != kMissing) return false;  // a row again: one reader keeps the later copy
    plane->state[r] = kPartial;
    --toRead;
    mark.plane = static_cast<uint32_t>(plane - planes);
    mark.row = r;
    rowMarks[rows++] = i;
  }

  constexpr uint32_t kRowsPerTask = 8;
  SharedProgress progress(meter);
  auto decode = [&](uint32_t task, uint32_t slot) {
    CodedRowReader reader;
    reader.startHeld(bytes, size, begin);
    int8_t residuals[3072];
    const uint32_t end = std::min(rows, (task + 1) * kRowsPerTask);
    for (uint32_t k = task * kRowsPerTask; k < end; ++k) {
      Mark& mark = marks[rowMarks[k]];
      const PlaneRows& plane = planes[mark.plane];
      reader.seek(mark.after);
      const uint32_t decoded = reader.decodeRow(*plane.table, plane.width(), residuals);
      mark.after = static_cast<uint32_t>(reader.bit());
      plane.add(mark.row, residuals, decoded);
      plane.state[mark.row] = decoded == plane.width() ? kWhole : kPartial;
    }
    progress.add(end - task * kRowsPerTask, slot);
  };
  threads.run((rows + kRowsPerTask - 1) / kRowsPerTask, decode, progress);
  progress.relay();

  // One reader goes from each header or row on to the first marker at or after its end: the
  // next one found, unless a row or header reaches past it.
  for (uint32_t i = 0; i + 1 < chain; ++i) {
    if (marks[i].after > marks[i + 1].at) return false;
  }
  return true;
}

}  // namespace pcd
