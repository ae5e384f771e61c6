// Identifies an image pac and parses its IPI, for a source whose size is already known.
#pragma once

#include <cstdint>

#include "pcd/ByteSource.h"
#include "pcd/Error.h"
#include "pcd/Info.h"

namespace pcd {

Error readHeader(ByteSource& source, uint64_t fileSize, PacInfo& info);

}  // namespace pcd
