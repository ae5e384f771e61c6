#pragma once
// A TIFF file of RGB pixels, 8 or 16 bits a channel, compressed losslessly: LZW over
// strips of 16 rows with the horizontal predictor (each sample stored as its difference to
// the pixel before), which every TIFF reader knows; with the scan's metadata among its
// tags and in an EXIF directory. Built in memory, since its directory follows the strips.
#include <cstdint>
#include <vector>

#include "ScanMetadata.h"
#include "TiffLzw.h"

class TiffFile {
 public:
  TiffFile(uint32_t width, uint32_t height, uint32_t bitsPerChannel, const ScanMetadata& scan);

  // The next row from the top: width pixels of R, G, B bytes, or of R, G, B little-endian
  // 16-bit words, as the file holds them.
  void addRow(const uint8_t* rgb);

  // After the last row: the whole file.
  std::vector<uint8_t> finish();

 private:
  void flushStrip();

  uint32_t width_, height_, bits_;
  ScanMetadata scan_;
  TiffLzw lzw_;
  std::vector<uint8_t> file_;
  std::vector<uint8_t> strip_;  // the current strip's predicted rows
  std::vector<uint32_t> stripOffsets_, stripBytes_;
  uint32_t rows_ = 0;
};
