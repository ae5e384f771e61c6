#pragma once
// Reads a BMP file's bytes field by field at the format's offsets, independently of the
// host's own structures, for checking what the host wrote.
#include <cstdint>
#include <string>
#include <vector>

struct BmpContents {
  uint32_t fileBytes = 0;  // as the file header states it
  uint32_t pixelOffset = 0;
  uint32_t infoBytes = 0;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 0;
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  std::vector<uint8_t> rows;  // everything from pixelOffset to the end
};

// False with the reason when the bytes are not a BMP file.
bool readBmp(const std::vector<uint8_t>& bytes, BmpContents& bmp, std::string& error);
