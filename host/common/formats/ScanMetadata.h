#pragma once
// What the outputs record of the scan besides its pixels, from the image pac's header and
// the rendering: PNG, TIFF and JPEG files carry it as EXIF (ExifBlock.h) and, in PNG, as a
// text chunk too.
#include <cstdint>
#include <string>

struct ScanMetadata {
  uint32_t created = 0;   // the header's creation time, seconds since 1970 UTC; 0 when unknown
  std::string make;      // the scanner's vendor; empty when the header has none
  std::string model;     // the scanner's product
  std::string software;  // "pcd2bmp VERSION"
  bool sRGB = true;      // the rendering keeps sRGB's primaries and white (keep and clip)
};
