#pragma once
// TIFF files written through libtiff: 8-bit RGB, uncompressed as the Windows program's,
// encoded into memory (a TIFF's directory is written after its rows and points back at
// them), then to the output in one piece.
#include <tiffio.h>

#include <string>
#include <vector>

#include "OutputFile.h"
#include "RowSink.h"

class TiffWriter final : public RowSink {
 public:
  TiffWriter(OutputFile& output, uint32_t width, uint32_t height, uint32_t rowStride, uint32_t rowsPerRead);
  ~TiffWriter() override;
  TiffWriter(const TiffWriter&) = delete;
  TiffWriter& operator=(const TiffWriter&) = delete;

  bool start(std::string& error) override;
  bool topRowFirst() const override { return true; }
  uint8_t* room() override { return strip_.data(); }
  bool take(uint32_t count, std::string& error) override;
  bool finish(std::string& error) override;

  // The in-memory file libtiff reads and writes.
  struct Memory {
    std::vector<uint8_t> bytes;
    uint64_t at = 0;
  };

 private:
  bool failed(const char* step, std::string& error);

  OutputFile& output_;
  const uint32_t width_, height_, rowStride_;
  std::vector<uint8_t> strip_;
  std::vector<uint8_t> row_;  // one row as R,G,B
  uint32_t nextRow_ = 0;
  Memory memory_;
  TIFF* tiff_ = nullptr;
  std::string message_;  // libtiff's last error
};
