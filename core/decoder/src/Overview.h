// A disc's overview file as one picture: a contact sheet of its thumbnails.
//
// The thumbnails go in file order, left to right and top to bottom, each in a cell with a
// gap around it and its number under it (1-based, as the disc's IMG0001 ...), light grey on
// a dark background. They are stored as the scanner took them, landscape, and the file says
// nothing of how to show them: whoever knows the disc's pictures may turn each as its
// picture is turned (turnThumbnails), and a quarter turn anywhere makes every cell square. The number of columns is the one whose sheet comes nearest 3:2
// landscape, as a photograph is; the sheet never grows past 32 767 pixels either way, the
// most a rectangle can name, so a count that needs more is cut to what fits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "pcd/ByteSource.h"
#include "pcd/Error.h"
#include "pcd/Memory.h"
#include "pcd/PixelLayout.h"
#include "Tone.h"

namespace pcd {

class ProgressMeter;

struct OverviewSheet {
  uint32_t listed = 0;  // thumbnails the header counts
  uint32_t shown = 0;   // those the sheet shows: what the file holds, and what fits
  uint32_t columns = 0, rows = 0;
  uint32_t width = 0, height = 0;
  // A thumbnail's room in its cell, above its number: 192 x 128, or 192 x 192 when one is
  // turned a quarter, for it to stand upright.
  uint32_t roomHeight = 128;
  // Each shown thumbnail's rotation code (0 to 3, as an image pac's attribute byte holds it);
  // null while none is turned.
  std::unique_ptr<uint8_t[]> turns;
};

// From the header's count and the file's length: EmptyOverview for a count of 0, Truncated
// for a file too short for one thumbnail.
Error planOverview(ByteSource& source, uint64_t fileSize, OverviewSheet& sheet);

// Thumbnail k to be turned by codes[k], those past count left as stored, and the sheet planned
// again for them. OutOfMemory when the codes find no room.
Error turnThumbnails(OverviewSheet& sheet, const uint8_t* codes, size_t count);

// The sheet as bottom-up rows of pixels in the channels and depth, width x height pixels;
// its work units are one per thumbnail. The thumbnails are drawn as stored, each centred in
// its room.
Error drawOverview(ByteSource& source, uint64_t fileSize, const OverviewSheet& sheet, const colour::Tone& tone,
                   Channels channels, Depth depth, uint8_t* pixels, Memory& memory, ProgressMeter& meter);

// After drawOverview, into its rows of pixelBytes a pixel: each turned thumbnail turned in its
// room, upright, what it leaves of the room in the background's colour.
Error turnDrawnThumbnails(const OverviewSheet& sheet, size_t pixelBytes, uint8_t* pixels, Memory& memory);

}  // namespace pcd
