// The disc reader's fuzz target, shared by the libFuzzer entry point and the plain replay
// program. An input is a sheet and an image:
//   byte 0      0: a CUE sheet, 1: a CloneCD sheet, else the image alone
//   byte 1      where the image's bytes begin (its low two bits: at 0, or after 16 sectors of
//               2048, 2352 or 2336 bytes of zeros, so that a short input reaches the
//               descriptors); the file is zeros after them, up to byte 1 / 4 times 64 raw
//               sectors
//   bytes 2-3   the sheet's length (little-endian)
//   then        the sheet, then the image's bytes.
// Every file the sheet names opens as the image. It opens the disc, reads the first files of its
// tree (the first and last 64 KiB of each), runs the sheets' and the directory
// parser on the raw text and bytes, and decodes the image's first stored sectors in every
// layout; it aborts when a promise breaks: damage counted past a file's sectors, a mended
// sector whose data does not check, bytes read beyond what was asked.
#pragma once

#include <cstddef>
#include <cstdint>

namespace disc::fuzz {

void runDiscImage(const uint8_t* data, size_t size);

// How many inputs opened as a disc with a tree, and how many sectors were mended.
struct Tally {
  uint64_t executions = 0;
  uint64_t discs = 0;
  uint64_t mended = 0;
};
const Tally& tally();

}  // namespace disc::fuzz
