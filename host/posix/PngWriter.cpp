#include "PngWriter.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>

#include "MetadataSegments.h"

namespace {

constexpr uint8_t kUpFilter = 2;
// IDAT chunks of this many bytes of the zlib stream, as encoders commonly split it.
constexpr size_t kIdatBytes = 1 << 20;

struct CompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

}  // namespace

PngWriter::PngWriter(OutputFile& output, uint32_t width, uint32_t height, uint32_t rowStride,
                     uint32_t rowsPerRead, pcd::Depth depth, const ScanMetadata& scan, int level)
    : output_(output),
      width_(width),
      height_(height),
      rowStride_(rowStride),
      depth_(depth),
      lineBytes_(size_t{width} * pcd::pixelBytes(depth)),
      scan_(scan),
      level_(level),
      strip_(size_t{rowsPerRead} * rowStride) {}

bool PngWriter::start(std::string&) {
  // The row above the first is zeros, so that Up leaves it as it is.
  above_.assign(lineBytes_, 0);
  filtered_.reset(new uint8_t[size_t{height_} * (1 + lineBytes_)]);
  return true;
}

// Up's differences are taken byte by byte, so they can be taken in the reader's byte order
// and then put in PNG's, whose 16-bit samples are big-endian: each word's two bytes swapped.
void PngWriter::filterRow(const uint8_t* row) {
  uint8_t* out = filtered_.get() + size_t{rows_++} * (1 + lineBytes_);
  *out++ = kUpFilter;
  const uint8_t* above = above_.data();
  const auto up = [&](size_t b) { return static_cast<uint8_t>(row[b] - above[b]); };
  if (depth_ == pcd::Depth::Bytes) {
    for (size_t b = 0; b < lineBytes_; ++b) out[b] = up(b);
  } else {
    for (size_t b = 0; b < lineBytes_; b += 2) {
      out[b] = up(b + 1);
      out[b + 1] = up(b);
    }
  }
  std::copy(row, row + lineBytes_, above_.begin());
}

bool PngWriter::take(uint32_t count, std::string& error) {
  if (rows_ + count > height_) {
    error = "more rows than the picture has";
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) filterRow(strip_.data() + size_t{i} * rowStride_);
  return true;
}

bool PngWriter::finish(std::string& error) {
  if (rows_ != height_) {
    error = "the picture's rows are not all there";
    return false;
  }
  const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(level_));
  if (!compressor) {
    error = "not enough memory for the PNG encoder";
    return false;
  }
  const size_t filteredBytes = size_t{height_} * (1 + lineBytes_);
  const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filteredBytes);
  const std::unique_ptr<uint8_t[]> stream(new uint8_t[bound]);
  const size_t streamBytes = libdeflate_zlib_compress(compressor.get(), filtered_.get(), filteredBytes, stream.get(), bound);
  if (streamBytes == 0) {
    error = "the PNG encoder failed";
    return false;
  }
  filtered_.reset();

  std::vector<uint8_t> header;
  putBig32(header, width_);
  putBig32(header, height_);
  // The depth, RGB, then deflate, the five filters and no interlacing.
  header.insert(header.end(), {uint8_t(depth_ == pcd::Depth::Bytes ? 8 : 16), 2, 0, 0, 0});
  std::vector<uint8_t> file(kPngSignature, kPngSignature + sizeof kPngSignature);
  file.reserve(streamBytes + streamBytes / kIdatBytes * 12 + 4096);
  appendPngChunk(file, "IHDR", header.data(), header.size());
  for (const PngChunk& chunk : pngMetadataChunks(scan_)) appendPngChunk(file, chunk.type, chunk.data.data(), chunk.data.size());
  for (size_t at = 0; at < streamBytes; at += kIdatBytes)
    appendPngChunk(file, "IDAT", stream.get() + at, std::min(kIdatBytes, streamBytes - at));
  appendPngChunk(file, "IEND", nullptr, 0);
  output_.expectBytes(file.size());
  return output_.write(file.data(), file.size(), error);
}
