#pragma once
// pcd2bmp --info: the reader's identity and, for each input, the size the reader presents,
// what the file's header holds (or, for a disc's overview, its count of thumbnails) and the
// metadata its PNG, TIFF and JPEG outputs would carry; converting nothing. Folders and discs
// stand for their files, as in a conversion.
#include <cstddef>
#include <string>
#include <vector>

#include "Console.h"
#include "Jobs.h"
#include "Platform.h"
#include "ScanMetadata.h"
#include "pcd/rendering.h"

// Returns how many inputs failed: the reader could not open them, or a folder held none.
size_t showInfo(const Platform& platform, const std::vector<Input>& inputs, pcd::Rendering rendering,
                Console& console);

// "  metadata of PNG, TIFF and JPEG outputs: ..." for the scan.
std::string metadataLine(const ScanMetadata& scan);
