#include "PngWriter.h"

#include <algorithm>
#include <csetjmp>

namespace {

// A write call costs the file system about as much as copying 30 KB.
constexpr size_t kBytesPerWrite = 256 << 10;

}  // namespace

// libpng reports errors by a long jump back into the call that failed: each member that
// calls libpng sets the jump target first and holds no object with a destructor across the
// calls.

PngWriter::PngWriter(OutputFile& output, uint32_t width, uint32_t height, uint32_t rowStride,
                     uint32_t rowsPerRead, pcd::Depth depth, const ScanMetadata& scan, PngCompression compression)
    : output_(output),
      width_(width),
      height_(height),
      rowStride_(rowStride),
      depth_(depth),
      compression_(compression),
      strip_(size_t{rowsPerRead} * rowStride),
      metadata_(pngMetadataChunks(scan)) {
  pending_.reserve(kBytesPerWrite + (64 << 10));
}

PngWriter::~PngWriter() { png_destroy_write_struct(&png_, &info_); }

void PngWriter::onError(png_structp png, png_const_charp message) {
  auto* writer = static_cast<PngWriter*>(png_get_error_ptr(png));
  if (writer->error_.empty()) writer->error_ = std::string("the PNG encoder failed: ") + message;
  png_longjmp(png, 1);
}

void PngWriter::onWarning(png_structp, png_const_charp) {}

void PngWriter::onWrite(png_structp png, png_bytep data, size_t bytes) {
  auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
  writer->pending_.insert(writer->pending_.end(), data, data + bytes);
  if (writer->pending_.size() >= kBytesPerWrite && !writer->flush()) png_error(png, "cannot write");
}

void PngWriter::onFlush(png_structp) {}

bool PngWriter::flush() {
  const bool written = pending_.empty() || output_.write(pending_.data(), pending_.size(), error_);
  pending_.clear();
  return written;
}

bool PngWriter::failed(std::string& error) {
  error = error_.empty() ? "the PNG encoder failed" : error_;
  return false;
}

bool PngWriter::start(std::string& error) {
  png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
  if (png_) info_ = png_create_info_struct(png_);
  if (!png_ || !info_) {
    error = "not enough memory for the PNG encoder";
    return false;
  }
  if (setjmp(png_jmpbuf(png_))) return failed(error);
  png_set_write_fn(png_, this, onWrite, onFlush);
  const bool words = depth_ == pcd::Depth::Words;
  png_set_IHDR(png_, info_, width_, height_, words ? 16 : 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The chunks pngMetadataChunks makes: eXIf, and a tEXt of one keyword and its text.
  for (PngChunk& chunk : metadata_) {
    if (chunk.type == "eXIf") {
      png_set_eXIf_1(png_, info_, static_cast<png_uint_32>(chunk.data.size()), chunk.data.data());
    } else {
      const size_t keywordEnd = std::find(chunk.data.begin(), chunk.data.end(), 0) - chunk.data.begin();
      chunk.data.push_back(0);  // the text, NUL-terminated after the keyword's NUL
      png_text text{};
      text.compression = PNG_TEXT_COMPRESSION_NONE;
      text.key = reinterpret_cast<png_charp>(chunk.data.data());
      text.text = reinterpret_cast<png_charp>(chunk.data.data() + keywordEnd + 1);
      png_set_text(png_, info_, &text, 1);
    }
  }
  png_set_compression_level(png_, compression_.zlibLevel);
  png_set_filter(png_, PNG_FILTER_TYPE_BASE, compression_.filters);
  png_write_info(png_, info_);
  // The reader's order, B, G, R, and its little-endian words.
  png_set_bgr(png_);
  if (words) png_set_swap(png_);
  return true;
}

bool PngWriter::take(uint32_t count, std::string& error) {
  if (setjmp(png_jmpbuf(png_))) return failed(error);
  // The strip's rows are bottom-up: its last row is the highest in the picture.
  for (uint32_t i = count; i-- > 0;) png_write_row(png_, strip_.data() + size_t{i} * rowStride_);
  return true;
}

bool PngWriter::finish(std::string& error) {
  if (setjmp(png_jmpbuf(png_))) return failed(error);
  png_write_end(png_, info_);
  return flush() || failed(error);
}
