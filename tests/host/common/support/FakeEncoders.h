#pragma once
// Encoders that write what they were given: a line naming the format, the quality and the
// size, then the rows as they take them, top row first, red first, then the scan's software
// and time. They honour the quality or not, as told.
#include <string>

#include "Encoders.h"

class FakeEncoders final : public Encoders {
 public:
  std::unique_ptr<RowSink> newEncoder(OutputFormat format, OutputFile& output, uint32_t width, uint32_t height,
                                      uint32_t rowStride, uint32_t rowsPerRead, pcd::Depth depth,
                                      const ScanMetadata& scan, int quality) override;
  std::unique_ptr<ThreadResources> enterConversionThread() override;
  bool honoursQuality() override {
    ++qualityProbes;
    return honours;
  }

  bool honours = true;
  int qualityProbes = 0;
  int threadsEntered = 0;
};
