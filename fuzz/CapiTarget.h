// The C library's fuzz target: the input opened from memory through the C API (libphotocd),
// presented as its last bytes ask, and read in the layout and rows they ask for. It aborts
// when the API breaks a promise: a status outside its list, a failure without words, a
// picture of a size no level has, bytes written outside the rows asked for, rows that differ
// between two reads, progress out of order, or a colour profile whose header is not its size.
//   last byte      bits 0-2 level (5-7: the default), bits 3-4 highlights, bit 5 stored
//                  orientation, bit 6 16-bit samples, bit 7 bottom-up
//   one before     bits 0-1 channels (3: RGB), bits 2-4 thumbnail + 1 (0: the sheet), bits
//                  5-7 the progress call that cancels, counted from 1 (0: none)
//   two before     first row, in 1/256 of the picture's height
//   three before   row count, in 1/256 of the picture's height, plus one row
//   five before    bits 0-1 colour space, bit 2 white (D50), bits 3-7 exposure: 0 none, else
//                  (value - 16) * 3/16 EV
// An input that is not a Photo CD file is opened as a disc image in memory: each picture
// listed is checked, and the one the byte four before the last picks (modulo the count) is
// opened by name and read as above, after the disc is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace photocd::fuzz {

void runCApi(const uint8_t* data, size_t size);

// What the inputs reached, for scripts/fuzz.
struct CApiTally {
  uint64_t executions = 0;
  uint64_t discs = 0;         // opened as a disc image
  uint64_t discPictures = 0;  // a disc's picture opened
};
const CApiTally& capiTally();

}  // namespace photocd::fuzz
