#pragma once
// The platform's encoders of PNG (of either depth) and JPEG (8 bits): libdeflate and
// libjpeg-turbo natively, the imaging component (WIC) on Windows.
#include <cstdint>
#include <memory>
#include <string>

#include "OutputFile.h"
#include "OutputFormat.h"
#include "RowSink.h"
#include "ScanMetadata.h"
#include "Subsampling.h"
#include "pcd/Depth.h"

// Whatever a conversion thread holds around all its files (the Windows imaging component).
class ThreadResources {
 public:
  virtual ~ThreadResources() = default;
};

class Encoders {
 public:
  virtual ~Encoders() = default;

  // An encoder over strips of rowsPerRead bottom-up rows, rowStride bytes apart, that
  // writes the scan's metadata and the rows' colour space too; quality, 1 to 100, and the
  // chroma's subsampling are JPEG's.
  virtual std::unique_ptr<RowSink> newEncoder(OutputFormat format, OutputFile& output, uint32_t width,
                                              uint32_t height, uint32_t rowStride, uint32_t rowsPerRead,
                                              pcd::Depth depth, const ScanMetadata& scan, int quality,
                                              Subsampling subsampling) = 0;
  // Null where a thread needs nothing.
  virtual std::unique_ptr<ThreadResources> enterConversionThread() = 0;
  // Whether the JPEG encoder makes files of the quality asked, as told by trying it where an
  // encoder may ignore it.
  virtual bool honoursQuality() = 0;
  // Whether the JPEG encoder subsamples the chroma as asked, told the same way; written:
  // what it writes when it does not ("4:2:0").
  virtual bool honoursSubsampling(Subsampling asked, std::string& written) = 0;
};
