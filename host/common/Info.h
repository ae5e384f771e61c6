#pragma once
// pcd2bmp --info: the reader's identity and, for each input, the size the reader presents,
// what the file's header holds (or, for a disc's overview, its count of thumbnails) and the
// metadata its PNG, TIFF and JPEG outputs would carry; converting nothing.
#include <cstddef>
#include <string>
#include <vector>

#include "Console.h"
#include "Platform.h"
#include "ScanMetadata.h"

// Returns how many inputs the reader could not open. sRGB: the run's rendering keeps sRGB's
// primaries and white. A disc image is described as DiscInfo.h says, its files checked on
// threads threads.
size_t showInfo(Platform& platform, const std::vector<std::string>& inputs, bool sRGB, unsigned threads,
                Console& console);

// "  metadata of PNG, TIFF and JPEG outputs: ..." for the scan.
std::string metadataLine(const ScanMetadata& scan);
