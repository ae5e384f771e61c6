// Work shared by the files of the uncompressed levels, those with coded levels and overview
// files: the header, and a level's bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "pcd/Level.h"
#include "pcd/Writer.h"

namespace pcd::writer {

// Whether the planes have the level's stored size.
bool hasSizeOf(const Planes& planes, Level level);

// Writes the IPI bytes that sector 0 repeats (the attribute byte and the seven after it),
// each four times, into sector 0.
void repeatInSectorZero(std::vector<uint8_t>& file);

// The level's row pairs from out on: Y of row 2k, Y of row 2k+1, then chroma row k of C1
// and of C2.
void putLevel(uint8_t* out, const Planes& level);

}  // namespace pcd::writer
