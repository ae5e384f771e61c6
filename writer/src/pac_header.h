// Header work shared by the files of the uncompressed levels and those with coded levels.
#pragma once

#include <cstdint>
#include <vector>

#include "pcd/level.h"
#include "pcd/writer.h"

namespace pcd::writer {

// Whether the planes have the level's stored size.
bool hasSizeOf(const Planes& planes, Level level);

// Writes the IPI bytes that sector 0 repeats (the attribute byte and the seven after it),
// each four times, into sector 0.
void repeatInSectorZero(std::vector<uint8_t>& file);

}  // namespace pcd::writer
