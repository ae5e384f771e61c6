// A coded level's rows decoded on several threads at once, from a stream held whole.
//
// The stream is first scanned for every marker, then each row is decoded from its own
// marker, by any thread. That gives the rows one reader would keep, reading row after row,
// only when the markers are the rows' own: every row ends at or before the next marker, no
// row comes twice, and the end marker is the last that counts. Where any of that fails (a
// marker's bits inside a row's codes, a lost or damaged marker, a repeated row), the caller
// reads the stream again on one thread.
#pragma once

#include "Huffman.h"
#include "LevelRows.h"
#include "pcd/Memory.h"
#include "Progress.h"
#include "Threads.h"

namespace pcd {

// Decodes every row of the stream held at bytes (size bytes from file offset begin on, then
// CodedRowReader::kPadBytes zeros) into the planes and sets their states, or returns false
// where one reader could keep other rows; rows and states are then in any state, for the
// single reader to set again.
bool decodeRowsOnThreads(const uint8_t* bytes, size_t size, uint64_t begin, PlaneRows (&planes)[3], Memory& memory,
                         const Threads& threads, ProgressMeter& meter);

}  // namespace pcd
