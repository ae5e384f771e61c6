#pragma once
// The bitmap header the format module hands over, as the host takes it: a bottom-up 24-bit
// uncompressed DIB, whose rows it writes as they are.
#include <windows.h>

#include <cstdint>
#include <string>

// "" with the image's width and height, else why the host cannot take the header.
std::string takeModuleHeader(const BITMAPINFOHEADER& header, uint32_t& width, uint32_t& height);
