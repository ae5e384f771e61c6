#pragma once
// Encoders that write what they were given: a line naming the format, the quality, the
// subsampling and the size, then the rows as they take them, top row first, red first, then
// the scan's software, time, space and size. They honour the quality and the subsampling or
// not, as told.
#include <string>

#include "Encoders.h"

class FakeEncoders final : public Encoders {
 public:
  std::unique_ptr<RowSink> newEncoder(OutputFormat format, OutputFile& output, uint32_t width, uint32_t height,
                                      uint32_t rowStride, uint32_t rowsPerRead, pcd::Depth depth,
                                      const ScanMetadata& scan, int quality, Subsampling subsampling) override;
  std::unique_ptr<ThreadResources> enterConversionThread() override;
  bool honoursQuality() override {
    ++qualityProbes;
    return honours;
  }
  bool honoursSubsampling(Subsampling asked, std::string& written) override {
    written = chromaWritten.empty() ? subsamplingName(asked) : chromaWritten;
    return written == subsamplingName(asked);
  }

  bool honours = true;
  std::string chromaWritten;  // what the JPEG encoder writes whatever is asked; "" as asked
  int qualityProbes = 0;
  int threadsEntered = 0;
};
