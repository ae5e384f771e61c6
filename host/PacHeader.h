#pragma once
// The header of an image pac as the decoder core reads it, for pcd2bmp --info: what a file
// holds beyond the image the module presents. Only the two header sectors are read.
#include <string>

#include "pcd/info.h"

// "" with info filled in, else why the header cannot be read.
std::string readPacHeader(const std::string& path, pcd::ImageInfo& info);
