#pragma once
// What the outputs record of the scan besides its pixels, from the image pac's header and
// the rows' colour space: PNG, TIFF and JPEG files carry it as EXIF (ExifBlock.h) and, in
// PNG, as a text chunk too, the rest of the header's facts as XMP, and the space as an ICC profile (or PNG's sRGB chunk).
#include <cstdint>
#include <string>
#include <vector>

// The colour space the rows are in, as the outputs tag it.
struct OutputSpace {
  bool sRGB = true;              // standard sRGB: EXIF ColorSpace sRGB and PNG's sRGB chunk
  std::string description;       // the profile's: "sRGB (IEC 61966-2-1)"
  std::vector<uint8_t> profile;  // ICC: in TIFF and JPEG files always, in PNG unless sRGB
};

struct ScanMetadata {
  uint32_t created = 0;   // the header's creation time, seconds since 1970 UTC; 0 when unknown
  std::string make;      // the scanner's vendor; empty when the header has none
  std::string model;     // the scanner's product
  std::string software;  // "pcd2bmp VERSION"
  OutputSpace space;
  uint32_t width = 0, height = 0;  // the picture's, for EXIF's PixelXDimension and PixelYDimension
  std::string xmp;  // every fact of the header as an XMP packet (XmpPacket.h); "" for none
};
