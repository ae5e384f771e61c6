// Where a disc's sectors lie in its image files: tracks, each a run of sectors of one file
// from its first absolute LBA on, and the sessions they belong to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "disc/SectorFormat.h"

namespace disc {

struct Track {
  uint32_t number = 1;
  uint32_t session = 1;
  TrackMode mode = TrackMode::Mode1;
  SectorLayout layout = SectorLayout::User2048;
  size_t file = 0;       // in Layout::files
  uint64_t offset = 0;   // of its first sector (INDEX 01) in the file
  uint64_t sectors = 0;  // the file holds from there on
  int64_t startLba = 0;  // absolute: counted from the start of the disc
  bool cutShort = false; // its last sector is cut short: its file ends within it
};

struct Layout {
  std::string kind;                // "ISO image", "raw image", "CUE sheet", "CloneCD sheet"
  std::vector<std::string> files;  // as opened
  std::vector<Track> tracks;       // in the order of their LBAs
  // What the disc loses by the image, each a sentence: a sheet's file that cannot be read
  // and holds no data.
  std::vector<std::string> losses;
  // What the image was read as otherwise than its sheet says: a track's mode.
  std::vector<std::string> notes;
  // The file the image was opened by (a sheet, or the image itself): the reasons about it
  // leave its name to their callers, those about the sheet's files name them.
  std::string opened;
};

// "MODE2/2352", "MODE1/2048", "AUDIO" as a CUE sheet writes the track's kind.
std::string trackKind(const Track& track);

}  // namespace disc
