/*
 * Makes a WicWriter for an output file and answers what the JPEG encoder does with its options.
 * The answers come from jpegOptionsHonoured, whose one probe serves the whole process.
 * ImagingResources, held by a conversion thread, lets the writers on that thread share one
 * factory.
 */
#include "WicEncoders.h"

#include "WicJpegOptions.h"
#include "WicWriter.h"

namespace {

class ImagingResources final : public ThreadResources {
  ImagingThread imaging_;
};

// What the JPEG encoder does with its options; as asked where the component cannot tell, for
// without it every JPEG output fails anyway, with the reason.
JpegOptionsHonoured jpegOptions() {
  ImagingThread imaging;
  std::string error;
  IWICImagingFactory* factory = imaging.factory(error);
  JpegOptionsHonoured honoured;
  // A failed probe may have filled honoured in part, so the defaults are returned instead.
  if (factory && FAILED(jpegOptionsHonoured(factory, honoured))) return {};
  return honoured;
}

}  // namespace

std::unique_ptr<RowSink> WicEncoders::newEncoder(OutputFormat format, OutputFile& output, uint32_t width,
                                                 uint32_t height, uint32_t rowStride, uint32_t rowsPerRead,
                                                 pcd::Depth depth, const ScanMetadata& scan, int quality,
                                                 Subsampling subsampling) {
  return std::make_unique<WicWriter>(output, format, width, height, rowStride, rowsPerRead, depth, scan, quality,
                                     subsampling);
}

std::unique_ptr<ThreadResources> WicEncoders::enterConversionThread() { return std::make_unique<ImagingResources>(); }

bool WicEncoders::honoursQuality() { return jpegOptions().quality; }

bool WicEncoders::honoursSubsampling(Subsampling asked, std::string& written) {
  written = jpegOptions().written[static_cast<size_t>(asked)];
  // An empty name means that nothing was told and counts as honoured; 4:4:4 asked and 4:2:0
  // written gives false.
  return written.empty() || written == subsamplingName(asked);
}
