#pragma once
// PNG files written through libpng as the rows come, top row first, into writes of about a
// quarter MiB to the output, with the scan's metadata in eXIf and tEXt chunks.
#include <png.h>

#include <string>
#include <vector>

#include "OutputFile.h"
#include "MetadataSegments.h"
#include "RowSink.h"
#include "ScanMetadata.h"
#include "pcd/depth.h"

struct PngCompression {
  int zlibLevel;
  int filters;  // PNG_FILTER_... bits: the filters libpng may choose from for each row
};

// pcd2bmp's choice, measured (scripts/bench B6, bench/README.md): zlib level 5 with the Up
// and Paeth filters encodes a 16Base picture about 1.3 to 1.5 times as fast as libpng's
// default (zlib's level 6, all five filters tried on every row), and a grainy one 2.4 times,
// for files at most 8 % larger. Level 4 makes the reference pictures 12 % larger; Up alone
// makes a test card's flat areas 13 % larger.
constexpr PngCompression kPcd2bmpPng{5, PNG_FILTER_UP | PNG_FILTER_PAETH};
// libpng's own default, for comparison.
constexpr PngCompression kLibpngDefaultPng{-1, PNG_ALL_FILTERS};

class PngWriter final : public RowSink {
 public:
  // Rows of B, G, R bytes, or of B, G, R little-endian 16-bit words.
  PngWriter(OutputFile& output, uint32_t width, uint32_t height, uint32_t rowStride, uint32_t rowsPerRead,
            pcd::Depth depth, const ScanMetadata& scan, PngCompression compression = kPcd2bmpPng);
  ~PngWriter() override;
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  bool start(std::string& error) override;
  bool topRowFirst() const override { return true; }
  uint8_t* room() override { return strip_.data(); }
  bool take(uint32_t count, std::string& error) override;
  bool finish(std::string& error) override;

 private:
  static void onError(png_structp png, png_const_charp message);
  static void onWarning(png_structp png, png_const_charp message);
  static void onWrite(png_structp png, png_bytep data, size_t bytes);
  static void onFlush(png_structp png);
  bool failed(std::string& error);
  bool flush();

  OutputFile& output_;
  const uint32_t width_, height_, rowStride_;
  const pcd::Depth depth_;
  const PngCompression compression_;
  std::vector<uint8_t> strip_;
  std::vector<uint8_t> pending_;  // encoded bytes not yet written
  std::vector<PngChunk> metadata_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  std::string error_;  // libpng's message, or the output's
};
