/*
 * Hands each strip's rows to tiff_ one by one and writes to the output only in finish, so take
 * reports no failure and a write error comes only at the end.
 */
#include "TiffSink.h"

TiffSink::TiffSink(OutputFile& output, uint32_t width, uint32_t height, uint32_t rowStride, uint32_t rowsPerRead,
                   pcd::Depth depth, const ScanMetadata& scan)
    : output_(output),
      rowStride_(rowStride),
      strip_(size_t{rowsPerRead} * rowStride),
      tiff_(width, height, depth == pcd::Depth::Bytes ? 8 : 16, scan) {}

bool TiffSink::take(uint32_t count, std::string&) {
  for (uint32_t i = 0; i < count; ++i) tiff_.addRow(strip_.data() + size_t{i} * rowStride_);
  return true;
}

bool TiffSink::finish(std::string& error) {
  const std::vector<uint8_t> file = tiff_.finish();
  output_.expectBytes(file.size());
  return output_.write(file.data(), file.size(), error);
}
