#pragma once
// Reads an image file back through the platform's imaging component (WIC), independently of
// how pcd2bmp wrote it, for checking PNG and TIFF outputs pixel by pixel. Its decoders read
// 16-bit files right under Wine 8 as on Windows; only Wine's PNG encoder gets the words'
// byte order wrong (host/windows/WicWordOrder.h).
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pcd/Depth.h"

struct WicPicture {
  GUID container{};  // GUID_ContainerFormatPng, GUID_ContainerFormatTiff, ...
  uint32_t frames = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  // Top row first, without padding: B, G, R bytes, or R, G, B little-endian 16-bit words as
  // the component's 48-bit pixel format holds them.
  std::vector<uint8_t> pixels;
};

// False with the reason when the component cannot decode the file at the depth.
bool readWithWic(const std::string& path, WicPicture& picture, std::string& error,
                 pcd::Depth depth = pcd::Depth::Bytes);
