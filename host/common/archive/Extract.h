#pragma once
// --extract: each disc image's original files taken out of it, byte for byte what a sound
// disc holds where parity mends the damage: DIR/PHOTO_CD/IMAGES/IMG0001.PCD and
// DIR/PHOTO_CD/OVERVIEW.PCD for each picture a conversion would take, into the folder its
// output would go to.
#include <cstddef>
#include <string>
#include <vector>

#include "Console.h"
#include "DiscImages.h"
#include "Files.h"
#include "Jobs.h"

struct ExtractResult {
  size_t extracted = 0, failed = 0;
};

// replace: an existing file may be replaced; strict: a file with sectors lost is not written.
ExtractResult extractFiles(const Files& files, const DiscImages& discs, const std::vector<Job>& jobs, bool replace,
                           bool strict, Console& console);
