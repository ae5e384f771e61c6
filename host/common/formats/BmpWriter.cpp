#include "BmpWriter.h"

#include <algorithm>

namespace {

// A write call costs the file system about as much as copying 30 KB, so the strips read
// are gathered into writes of about this size.
constexpr size_t kBytesPerWrite = 256 << 10;

}  // namespace

BmpWriter::BmpWriter(OutputFile& output, const BmpLayout& layout, uint32_t rowsPerRead)
    : output_(output),
      layout_(layout),
      stripBytes_(size_t{rowsPerRead} * layout.rowStride),
      // Zeroed once: the reader writes the pixels of each row, never its padding bytes.
      buffer_(std::max<size_t>(1, kBytesPerWrite / stripBytes_) * stripBytes_) {}

bool BmpWriter::start(std::string& error) {
  output_.expectBytes(layout_.fileHeader.fileBytes);
  const auto headers = bmpHeaderBytes(layout_);
  return output_.write(headers.data(), headers.size(), error);
}

bool BmpWriter::take(uint32_t count, std::string& error) {
  filled_ += size_t{count} * layout_.rowStride;
  return filled_ + stripBytes_ <= buffer_.size() || flush(error);
}

bool BmpWriter::finish(std::string& error) { return flush(error); }

bool BmpWriter::flush(std::string& error) {
  const size_t bytes = filled_;
  filled_ = 0;
  return bytes == 0 || output_.write(buffer_.data(), bytes, error);
}
