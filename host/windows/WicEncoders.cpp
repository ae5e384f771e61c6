#include "WicEncoders.h"

#include "WicQuality.h"
#include "WicWriter.h"

namespace {

class ImagingResources final : public ThreadResources {
  ImagingThread imaging_;
};

}  // namespace

std::unique_ptr<RowSink> WicEncoders::newEncoder(OutputFormat format, OutputFile& output, uint32_t width,
                                                 uint32_t height, uint32_t rowStride, uint32_t rowsPerRead,
                                                 pcd::Depth depth, const ScanMetadata& scan, int quality) {
  return std::make_unique<WicWriter>(output, format, width, height, rowStride, rowsPerRead, depth, scan, quality);
}

std::unique_ptr<ThreadResources> WicEncoders::enterConversionThread() { return std::make_unique<ImagingResources>(); }

bool WicEncoders::honoursQuality() {
  ImagingThread imaging;
  std::string error;
  IWICImagingFactory* factory = imaging.factory(error);
  bool honoured = true;
  // Without the component every JPEG output fails anyway, with the reason.
  if (factory && FAILED(jpegQualityHonoured(factory, honoured))) return true;
  return honoured;
}
