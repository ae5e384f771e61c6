// Where a track lies on the disc when no sheet says so: a raw sector's header gives its own
// absolute address; a track of user bytes alone is placed by its session's root directory,
// whose "." record names its own absolute extent.
#pragma once

#include <cstdint>
#include <string>

#include "disc/Files.h"
#include "disc/Layout.h"

namespace disc {

// From the headers of the track's first sectors: the start most of them agree on, so that a
// damaged header is outvoted.
bool startFromHeaders(pcd::ByteSource& file, const Track& track, int64_t& startLba);

// The mode most of the track's first raw sectors' headers give; false when none has a sync.
bool modeFromHeaders(pcd::ByteSource& file, const Track& track, TrackMode& mode);

// A sheet may say the wrong mode (MODE1/2352 for Mode 2 sectors): the data track's mode as
// its sectors' headers give it, and a note of what the sheet said ("the sheet says
// MODE1/2352, but the sectors are Mode 2: read as MODE2/2352"), or "" when they agree.
std::string modeAsTheSectorsSay(pcd::ByteSource& file, Track& track);

// From the volume descriptor at the track's sector 16 and the root directory found among the
// sectors after it.
bool startFromRoot(const Files& files, const Layout& layout, const Track& track, int64_t& startLba);

// Whether the track's sector index holds a volume descriptor in its user bytes.
bool holdsVolumeDescriptor(pcd::ByteSource& file, const Track& track, uint64_t index);

}  // namespace disc
