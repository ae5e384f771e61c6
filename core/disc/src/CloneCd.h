// A CloneCD sheet (.ccd): an INI-like table of contents beside the raw image (.img). Its
// [Entry N] sections are the disc's table of contents: Point 1-99 a track, whose PLBA is its
// start; Point 0xA2 a session's lead-out. [TRACK N] gives a track's MODE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "disc/SectorFormat.h"

namespace disc {

struct CloneCdTrack {
  uint32_t number = 0;
  uint32_t session = 1;
  int64_t startLba = 0;
  TrackMode mode = TrackMode::Mode2;
};

struct CloneCdSession {
  uint32_t number = 1;
  int64_t leadOutLba = -1;  // -1 when the sheet gives none
};

struct CloneCdSheet {
  std::vector<CloneCdTrack> tracks;  // in the order of their start
  std::vector<CloneCdSession> sessions;
};

// Whether the text starts with the [CloneCD] section.
bool looksLikeCloneCd(const std::string& start);

// "" with sheet filled in, else "line N: " and what it cannot read there.
std::string parseCloneCd(const std::string& text, CloneCdSheet& sheet);

}  // namespace disc
