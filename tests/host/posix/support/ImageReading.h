#pragma once
// Pictures read back from the files the native program writes, through libpng and libtiff
// and the BMP layout: 8-bit R,G,B samples, top row first.
#include <cstdint>
#include <string>
#include <vector>

struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width * 3 bytes a row
};

// Each returns false with the reason when the file is not one of its kind in 24-bit RGB.
bool readBmp(const std::string& path, Picture& picture, std::string& error);
bool readPng(const std::string& path, Picture& picture, std::string& error);
bool readTiff(const std::string& path, Picture& picture, std::string& error);

// The ColorSpace field of the TIFF file's EXIF directory.
bool readTiffColourSpace(const std::string& path, uint16_t& colourSpace, std::string& error);
