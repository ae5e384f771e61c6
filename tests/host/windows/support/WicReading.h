#pragma once
// Reads an image file back through the platform's imaging component (WIC), independently of
// how pcd2bmp wrote it, for checking PNG and TIFF outputs pixel by pixel.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct WicPicture {
  GUID container{};  // GUID_ContainerFormatPng, GUID_ContainerFormatTiff, ...
  uint32_t frames = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;  // top row first, B,G,R, width * 3 bytes per row
};

// False with the reason when the component cannot decode the file.
bool readWithWic(const std::string& path, WicPicture& picture, std::string& error);
