#pragma once
// Pictures read back from the files the native program writes, through libpng and libtiff
// libjpeg and the BMP layout: R, G, B samples of 8 or 16 bits, top row first.
#include <cstdint>
#include <string>
#include <vector>

struct Picture {
  uint32_t width = 0, height = 0, bits = 8;
  std::vector<uint16_t> rgb;  // width * 3 samples a row
};

// Each returns false with the reason when the file is not one of its kind in RGB of 8 bits
// a sample (BMP) or of 8 or 16 (PNG, TIFF).
bool readBmp(const std::string& path, Picture& picture, std::string& error);
bool readPng(const std::string& path, Picture& picture, std::string& error);
bool readTiff(const std::string& path, Picture& picture, std::string& error);
bool readJpeg(const std::string& path, Picture& picture, std::string& error);

// The TIFF file's ICC profile (tag 34675); false when it has none.
bool readTiffProfile(const std::string& path, std::vector<uint8_t>& profile, std::string& error);

// The ColorSpace field of the TIFF file's EXIF directory.
bool readTiffColourSpace(const std::string& path, uint16_t& colourSpace, std::string& error);
