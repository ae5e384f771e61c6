// A disc's overview file as one picture: a contact sheet of its thumbnails.
//
// The thumbnails go in file order, left to right and top to bottom, each in a cell with a
// gap around it and its number under it (1-based, as the disc's IMG0001 ...), light grey on
// a dark background. The number of columns is the one whose sheet comes nearest 3:2
// landscape, as a photograph is; the sheet never grows past 32 767 pixels either way, the
// most a rectangle can name, so a count that needs more is cut to what fits.
#pragma once

#include <cstdint>

#include "pcd/byte_source.h"
#include "pcd/error.h"
#include "pcd/memory.h"
#include "pcd/pixel_layout.h"
#include "tone.h"

namespace pcd {

class ProgressMeter;

struct OverviewSheet {
  uint32_t listed = 0;  // thumbnails the header counts
  uint32_t shown = 0;   // those the sheet shows: what the file holds, and what fits
  uint32_t columns = 0, rows = 0;
  uint32_t width = 0, height = 0;
};

// From the header's count and the file's length: EmptyOverview for a count of 0, Truncated
// for a file too short for one thumbnail.
Error planOverview(ByteSource& source, uint64_t fileSize, OverviewSheet& sheet);

// The sheet as bottom-up rows of pixels in the channels and depth, width x height pixels;
// its work units are one per thumbnail.
Error drawOverview(ByteSource& source, uint64_t fileSize, const OverviewSheet& sheet, const colour::Tone& tone,
                   Channels channels, Depth depth, uint8_t* pixels, Memory& memory, ProgressMeter& meter);

}  // namespace pcd
