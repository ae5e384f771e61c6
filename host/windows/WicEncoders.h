#pragma once
// The Windows program's encoders: PNG and JPEG through the imaging component (WicWriter.h),
// set up once for all of a conversion thread's files.
#include "Encoders.h"

class WicEncoders final : public Encoders {
 public:
  std::unique_ptr<RowSink> newEncoder(OutputFormat format, OutputFile& output, uint32_t width, uint32_t height,
                                      uint32_t rowStride, uint32_t rowsPerRead, pcd::Depth depth,
                                      const ScanMetadata& scan, int quality, Subsampling subsampling) override;
  std::unique_ptr<ThreadResources> enterConversionThread() override;
  // Wine's JPEG encoder takes the quality and the subsampling asked and ignores both;
  // Windows' honours them. Told by one small picture encoded with each (WicJpegOptions.h).
  bool honoursQuality() override;
  bool honoursSubsampling(Subsampling asked, std::string& written) override;
};
