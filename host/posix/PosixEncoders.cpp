/*
 * Picks the writer for a conversion's output: a JpegWriter for Jpeg, a PngWriter for any other
 * format.
 */
#include "PosixEncoders.h"

#include "JpegWriter.h"
#include "PngWriter.h"

std::unique_ptr<RowSink> PosixEncoders::newEncoder(OutputFormat format, OutputFile& output, uint32_t width,
                                                   uint32_t height, uint32_t rowStride, uint32_t rowsPerRead,
                                                   pcd::Depth depth, const ScanMetadata& scan, int quality,
                                                   Subsampling subsampling) {
  if (format == OutputFormat::Jpeg)
    return std::make_unique<JpegWriter>(output, width, height, rowStride, rowsPerRead, scan, quality, subsampling);
  // Quality and subsampling go unused for PNG, and the compression level stays at PngWriter's
  // default, 6.
  return std::make_unique<PngWriter>(output, width, height, rowStride, rowsPerRead, depth, scan);
}
