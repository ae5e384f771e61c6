#pragma once
// pcd2bmp --info: the reader's identity and, for each input, the size the reader presents,
// what the file's header holds (or, for a disc's overview, its count of thumbnails) and the
// metadata its PNG, TIFF and JPEG outputs would carry; converting nothing. Folders and discs
// stand for their files, as in a conversion; a disc image is described as DiscInfo.h says.
#include <cstddef>
#include <string>
#include <vector>

#include "Console.h"
#include "Platform.h"
#include "ScanMetadata.h"

// Describes what the operands stand for, a disc image's files checked on threads threads,
// and ends with a line that counts the failures, when there are any: files the reader could
// not open, folders that held none, images that could not be read. Returns their count.
// space: the rows' for the run. A disc image's pictures follow its layout, each described
// as a file. json: all of it as one JSON document on standard output (README.md has its
// schema), the failures among its errors, the count line still on standard error.
size_t showInfo(const Platform& platform, const std::vector<std::string>& operands, const OutputSpace& space,
                unsigned threads, bool json, Console& console);

// "  metadata of PNG, TIFF and JPEG outputs: ..." for the scan.
std::string metadataLine(const ScanMetadata& scan);
