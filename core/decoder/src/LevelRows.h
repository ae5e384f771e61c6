// The rows of one coded level as its decoders see them, whether one thread reads its stream
// row after row (CodedLevel.cpp) or several decode its rows at once (ThreadedRows.h).
#pragma once

#include <cstdint>

#include "Huffman.h"
#include "pcd/Interpolate.h"

namespace pcd {

// One plane of a coded level: its prediction's source (the same plane a level below), its
// rows, its code table (none where the plane has no residuals), and what each row got.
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
  // Row r's prediction plus the decoded residuals, those past `decoded` taken as 0.
  void add(uint32_t r, int8_t* residuals, uint32_t decoded) const;
};

// A row's state: nothing yet, decoded in part, decoded whole.
enum : uint8_t { kMissing = 0, kPartial = 1, kWhole = 2 };

// A level holds at most its luma and chroma rows and the end marker; twice that many headers
// is room for repeats, and still bounds a stream of nothing but markers.
inline uint32_t headerLimit(const PlaneRows (&planes)[3]) { return 4 * planes[0].height(); }

// The rows that have residuals in the stream.
uint32_t rowsToRead(const PlaneRows (&planes)[3]);

// The plane a row header names, or null for one that carries no rows: the invalid plane
// code, or a plane without residuals. r is then the row within the plane.
const PlaneRows* planeOf(const PlaneRows (&planes)[3], const RowHeader& header, uint32_t& r);

}  // namespace pcd
