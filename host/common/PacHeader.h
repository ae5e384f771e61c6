#pragma once
// The header of an image pac as the decoder core reads it, for pcd2bmp --info and the
// outputs' metadata: what a file holds beyond the image the reader presents. Only the two
// header sectors are read.
#include <cstdint>
#include <string>

#include "Platform.h"
#include "pcd/info.h"

// "" with info filled in, else why the header cannot be read.
std::string readPacHeader(const Platform& platform, const std::string& path, pcd::ImageInfo& info);

// Whether the file starts as an image pac or a disc's overview does.
bool isPhotoCdFile(const Platform& platform, const std::string& path);

// For a disc's overview file: true with the count of thumbnails its header gives.
bool readOverviewCount(const Platform& platform, const std::string& path, uint32_t& count);
