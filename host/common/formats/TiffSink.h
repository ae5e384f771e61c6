#pragma once
// TIFF outputs through the portable writer (TiffFile.h), in both programs: the imaging
// component under Wine ignores the compression asked of its TIFF encoder and writes no
// metadata, and one writer gives both programs the same files. The rows come top row first,
// red first; the finished file goes to the output in one piece.
#include <cstdint>
#include <string>
#include <vector>

#include "OutputFile.h"
#include "RowSink.h"
#include "ScanMetadata.h"
#include "TiffFile.h"
#include "pcd/Depth.h"

class TiffSink final : public RowSink {
 public:
  // Strips of rowsPerRead rows of R, G, B pixels of either depth, rowStride bytes apart.
  TiffSink(OutputFile& output, uint32_t width, uint32_t height, uint32_t rowStride, uint32_t rowsPerRead,
           pcd::Depth depth, const ScanMetadata& scan);

  RowLayout layout() const override { return {pcd::RowOrder::TopDown, pcd::Channels::RGB}; }
  bool start(std::string&) override { return true; }
  uint8_t* room() override { return strip_.data(); }
  bool take(uint32_t count, std::string& error) override;
  bool finish(std::string& error) override;

 private:
  OutputFile& output_;
  const uint32_t rowStride_;
  std::vector<uint8_t> strip_;
  TiffFile tiff_;
};
