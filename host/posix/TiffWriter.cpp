/*
 * Encodes rows as a TIFF in memory and hands the finished file to the output in one write. libtiff
 * treats memory_ as a file through the callbacks below, which share its one position, at. The
 * calls must come in order: start opens the encoder and sets the tags, take converts and encodes
 * each strip, and finish closes the encoder before passing the bytes on.
 */
#include "TiffWriter.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

using Memory = TiffWriter::Memory;

Memory& memoryOf(thandle_t handle) { return *static_cast<Memory*>(handle); }

tmsize_t readMemory(thandle_t handle, void* data, tmsize_t bytes) {
  Memory& memory = memoryOf(handle);
  // A seek may leave the position past the end, where the unsigned subtraction would wrap; that
  // case reads 0 bytes. With 100 bytes and the position at 90, a request for 20 gets 10.
  const uint64_t available = memory.at < memory.bytes.size() ? memory.bytes.size() - memory.at : 0;
  const auto count = static_cast<size_t>(std::min<uint64_t>(available, static_cast<uint64_t>(bytes)));
  std::memcpy(data, memory.bytes.data() + memory.at, count);
  memory.at += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t writeMemory(thandle_t handle, void* data, tmsize_t bytes) {
  Memory& memory = memoryOf(handle);
  const auto count = static_cast<size_t>(bytes);
  try {
    // Writing over earlier bytes keeps the size, and only a write past the end grows it: 20 bytes
    // at 90 of 100 make 110. A gap left by a seek is filled with zeros.
    if (memory.at + count > memory.bytes.size()) memory.bytes.resize(memory.at + count);
  } catch (const std::bad_alloc&) {
    // A count short of the request tells libtiff that the write failed, and the exception stays
    // out of its C code.
    return 0;
  }
  std::memcpy(memory.bytes.data() + memory.at, data, count);
  memory.at += count;
  return bytes;
}

toff_t seekMemory(thandle_t handle, toff_t offset, int whence) {
  Memory& memory = memoryOf(handle);
  // The offset is unsigned, so a step back arrives as a huge value and the sum wraps round to the
  // right place: from 100, a step of -10 gives 90.
  const uint64_t base = whence == SEEK_CUR ? memory.at : whence == SEEK_END ? memory.bytes.size() : 0;
  memory.at = base + offset;
  return memory.at;
}

// Nothing is released here, because finish still needs the bytes after TIFFClose.
int closeMemory(thandle_t) { return 0; }

toff_t sizeOfMemory(thandle_t handle) { return memoryOf(handle).bytes.size(); }

// 0 says that the file cannot be mapped, so libtiff reads through readMemory instead.
int noMapping(thandle_t, void**, toff_t*) { return 0; }

void noUnmapping(thandle_t, void*, toff_t) {}

int keepError(TIFF*, void* user, const char*, const char* format, va_list values) {
  char text[256];
  std::vsnprintf(text, sizeof text, format, values);
  *static_cast<std::string*>(user) = text;
  // 1 marks the message as handled, which keeps libtiff from passing it on to the process-wide
  // handler.
  return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

TiffWriter::TiffWriter(OutputFile& output, uint32_t width, uint32_t height, uint32_t rowStride,
                       uint32_t rowsPerRead)
    : output_(output),
      width_(width),
      height_(height),
      rowStride_(rowStride),
      strip_(size_t{rowsPerRead} * rowStride),
      row_(size_t{width} * 3) {}

TiffWriter::~TiffWriter() {
  // Reached with an open encoder only when finish was not called. TIFFClose may still write
  // through the callbacks, and memory_ is still alive at this point.
  if (tiff_) TIFFClose(tiff_);
}

// Returns false every time, so that a caller can set the error and leave in one statement.
bool TiffWriter::failed(const char* step, std::string& error) {
  error = std::string("the TIFF encoder failed to ") + step + (message_.empty() ? "" : ": " + message_);
  return false;
}

bool TiffWriter::start(std::string& error) {
  memory_.bytes.reserve(size_t{rowStride_} * height_ + 4096);
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return failed("start", error);
  // Messages per file, not through the process-wide handlers that other threads share.
  TIFFOpenOptionsSetErrorHandlerExtR(options, keepError, &message_);
  TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreWarning, nullptr);
  tiff_ = TIFFClientOpenExt("output", "w", &memory_, readMemory, writeMemory, seekMemory, closeMemory,
                            sizeOfMemory, noMapping, noUnmapping, options);
  TIFFOpenOptionsFree(options);
  if (!tiff_) return failed("start", error);
  const bool described =
      TIFFSetField(tiff_, TIFFTAG_IMAGEWIDTH, width_) && TIFFSetField(tiff_, TIFFTAG_IMAGELENGTH, height_) &&
      TIFFSetField(tiff_, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tiff_, TIFFTAG_SAMPLESPERPIXEL, 3) &&
      TIFFSetField(tiff_, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
      TIFFSetField(tiff_, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
      TIFFSetField(tiff_, TIFFTAG_COMPRESSION, COMPRESSION_NONE) &&
      TIFFSetField(tiff_, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff_, 0));
  return described || failed("start", error);
}

bool TiffWriter::take(uint32_t count, std::string& error) {
  // The strip's rows are bottom-up: its last row is the highest in the picture.
  for (uint32_t i = count; i-- > 0;) {
    const uint8_t* bgr = strip_.data() + size_t{i} * rowStride_;
    for (size_t x = 0; x < width_; ++x) {
      // The strip holds B,G,R and TIFF's RGB wants R,G,B, so the outer two bytes change places.
      row_[3 * x] = bgr[3 * x + 2];
      row_[3 * x + 1] = bgr[3 * x + 1];
      row_[3 * x + 2] = bgr[3 * x];
    }
    // nextRow_ runs on across strips: after two strips of 64 rows the next one starts at row 128.
    if (TIFFWriteScanline(tiff_, row_.data(), nextRow_++, 0) != 1) return failed("encode the rows", error);
  }
  return true;
}

bool TiffWriter::finish(std::string& error) {
  // TIFFClose returns no status, so the flush before it is what shows a failure.
  const bool finished = TIFFFlush(tiff_) == 1;
  TIFFClose(tiff_);
  // Keeps the destructor from closing the encoder a second time.
  tiff_ = nullptr;
  if (!finished) return failed("finish the file", error);
  return output_.write(memory_.bytes.data(), memory_.bytes.size(), error);
}
