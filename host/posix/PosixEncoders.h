#pragma once
// The native program's encoders: PNG by its own encoder over libdeflate, JPEG through
// libjpeg-turbo, which honours the quality and the chroma's subsampling asked.
#include "Encoders.h"

class PosixEncoders final : public Encoders {
 public:
  std::unique_ptr<RowSink> newEncoder(OutputFormat format, OutputFile& output, uint32_t width, uint32_t height,
                                      uint32_t rowStride, uint32_t rowsPerRead, pcd::Depth depth,
                                      const ScanMetadata& scan, int quality, Subsampling subsampling) override;
  std::unique_ptr<ThreadResources> enterConversionThread() override { return nullptr; }
  bool honoursQuality() override { return true; }
  bool honoursSubsampling(Subsampling, std::string&) override { return true; }
};
