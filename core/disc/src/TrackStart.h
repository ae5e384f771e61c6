// Where a track lies on the disc when no sheet says so: a raw sector's header gives its own
// absolute address; a track of user bytes alone is placed by its session's root directory,
// whose "." record names its own absolute extent.
#pragma once

#include <cstdint>

#include "disc/Files.h"
#include "disc/Layout.h"

namespace disc {

// From the headers of the track's first sectors: the start most of them agree on, so that a
// damaged header is outvoted.
bool startFromHeaders(pcd::ByteSource& file, const Track& track, int64_t& startLba);

// The mode most of the track's first raw sectors' headers give; false when none has a sync.
bool modeFromHeaders(pcd::ByteSource& file, const Track& track, TrackMode& mode);

// From the volume descriptor at the track's sector 16 and the root directory found among the
// sectors after it.
bool startFromRoot(const Files& files, const Layout& layout, const Track& track, int64_t& startLba);

// Whether the track's sector index holds a volume descriptor in its user bytes.
bool holdsVolumeDescriptor(pcd::ByteSource& file, const Track& track, uint64_t index);

}  // namespace disc
