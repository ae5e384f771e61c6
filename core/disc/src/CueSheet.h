// A CUE sheet as disc dumps write it: FILE lines naming the image files beside it, TRACK
// lines with the sectors' kind, INDEX 00 (a pregap the file holds) and INDEX 01 (where the
// track starts in its file), PREGAP (a pregap no file holds), and the REM lines that carry
// the sessions and the lead-out and lead-in between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "disc/SectorFormat.h"

namespace disc {

struct CueTrack {
  uint32_t number = 0;
  TrackMode mode = TrackMode::Mode1;
  SectorLayout layout = SectorLayout::User2048;
  int64_t index0 = -1;   // sectors into its file; -1 when absent
  int64_t index1 = -1;
  uint32_t pregap = 0;   // PREGAP: sectors before it that no file holds
  uint32_t session = 1;
  // For the first track of a later session: the sectors between the previous session's
  // end and this track that REM LEAD-OUT, LEAD-IN and PREGAP give; -1 when the sheet gives
  // none of them.
  int64_t sessionGap = -1;
  size_t line = 0;        // of its TRACK line
  size_t index1Line = 0;  // of its INDEX 01 line
};

struct CueFile {
  std::string name;
  size_t line = 0;
  std::vector<CueTrack> tracks;
};

struct CueSheet {
  std::vector<CueFile> files;
  bool sessionLines = false;  // REM SESSION lines said which session each track is in
};

// "" with sheet filled in, else "line N: " and what it cannot read there.
std::string parseCueSheet(const std::string& text, CueSheet& sheet);

// Whether the text starts as a CUE sheet does: its first line that is not blank a command
// of one.
bool looksLikeCueSheet(const std::string& start);

// mm:ss:ff in sectors; false when it is not that.
bool parseMsf(const std::string& text, int64_t& sectors);

}  // namespace disc
