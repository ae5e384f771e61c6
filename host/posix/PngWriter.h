#pragma once
// PNG files of 8 or 16 bits a channel, encoded here and compressed by libdeflate: each row
// filtered by Up (its bytes' differences to the row above), the whole filtered picture
// deflated at once into the file's one zlib stream, with the scan's metadata in eXIf and
// tEXt chunks before it: files a little larger than libpng's default in a fraction of its
// time, where other filters and lower levels cost more than they save (bench/README.md, B6,
// has the figures). libdeflate takes whole buffers only: the filtered picture is held until
// the last row.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OutputFile.h"
#include "RowSink.h"
#include "ScanMetadata.h"
#include "pcd/Depth.h"

class PngWriter final : public RowSink {
 public:
  // Strips of rowsPerRead rows from the top, rowStride bytes apart, of R, G, B bytes or of
  // R, G, B little-endian 16-bit words.
  PngWriter(OutputFile& output, uint32_t width, uint32_t height, uint32_t rowStride, uint32_t rowsPerRead,
            pcd::Depth depth, const ScanMetadata& scan, int level = kDeflateLevel);

  // libdeflate's level pcd2bmp compresses at.
  static constexpr int kDeflateLevel = 6;

  RowLayout layout() const override { return {pcd::RowOrder::TopDown, pcd::Channels::RGB}; }
  bool start(std::string& error) override;
  uint8_t* room() override { return strip_.data(); }
  bool take(uint32_t count, std::string& error) override;
  bool finish(std::string& error) override;

 private:
  void filterRow(const uint8_t* row);

  OutputFile& output_;
  const uint32_t width_, height_, rowStride_;
  const pcd::Depth depth_;
  const size_t lineBytes_;  // of one row's samples
  const ScanMetadata scan_;
  const int level_;
  std::vector<uint8_t> strip_;
  std::vector<uint8_t> above_;     // the row above, as the reader gave it
  // The filtered rows so far, each after its filter byte. Left uninitialised, as the
  // compressor's output below: their pages are touched only as they are written.
  std::unique_ptr<uint8_t[]> filtered_;
  uint32_t rows_ = 0;
};
