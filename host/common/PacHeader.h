#pragma once
// The header of an image pac as the decoder core reads it, for pcd2bmp --info: what a file
// holds beyond the image the reader presents. Only the two header sectors are read.
#include <string>

#include "Platform.h"
#include "pcd/info.h"

// "" with info filled in, else why the header cannot be read.
std::string readPacHeader(const Platform& platform, const std::string& path, pcd::ImageInfo& info);
