#include "LibraryImage.h"

#include "DibStrips.h"
#include "LoadedLibrary.h"
#include "ModuleExports.h"
#include "WithReason.h"
#include "pcd/ModuleReasons.h"

LibraryImage::LibraryImage(const Files& files) : NamedImage(files) {
  reason_.bind();
  const HMODULE library = loadedLibrary();
  if (!library) {
    unavailable_ = "PCDLIB32.dll is not loaded";
    return;
  }
  WORD lacking = 0;
  const auto bind = [&](WORD ordinal, auto& function) {
    if (!lacking && !bindOrdinal(library, ordinal, function)) lacking = ordinal;
  };
  bind(5, open_);
  bind(6, close_);
  bind(16, size_);
  bind(4, progress_);
  bind(kReadWordsOrdinal, readWords_);
  if (lacking)
    unavailable_ = "the PCDLIB32.dll in use lacks ordinal " + std::to_string(lacking) + ", which 16-bit rows need";
}

// As the module relays the library's progress: percentages of the low 16 bits, signed.
int32_t __cdecl LibraryImage::onProgress(int32_t done, int32_t total, uint32_t value) {
  const auto* image = reinterpret_cast<const LibraryImage*>(value);
  const int32_t done16 = static_cast<int16_t>(done), total16 = static_cast<int16_t>(total);
  if (image->readProgress_) image->readProgress_->percentDone(total16 == 0 ? 0 : done16 * 100 / total16);
  return 1;
}

bool LibraryImage::openFile(const std::string& name, uint32_t& width, uint32_t& height, std::string& error) {
  if (!unavailable_.empty()) {
    error = unavailable_;
    return false;
  }
  PcdImageHandle opened = 0;
  if (open_(name.c_str(), &opened) != 0) {
    error = withReason(PCD_REASON_OPEN_FAILED, reason_.text());
    return false;
  }
  image_ = opened;
  // Zeroed first, as the module does, so that a failed size reads as 0 x 0.
  PcdRect size{};
  if (size_(image_, &size) != 0 || size.bottom < 1 || size.right < 1) {
    error = "the library reports an image of " + std::to_string(size.right) + " x " + std::to_string(size.bottom) +
            " pixels";
    close();
    return false;
  }
  // Registered once: the relay finds the current read's progress through this object.
  if (progress_(image_, onProgress, reinterpret_cast<uintptr_t>(this)) != 0) {
    error = "the library refused the progress relay";
    close();
    return false;
  }
  width = width_ = static_cast<uint32_t>(size.right);
  height = height_ = static_cast<uint32_t>(size.bottom);
  return true;
}

bool LibraryImage::readRows(uint32_t row, uint32_t count, const RowLayout& layout, uint8_t* buffer, uint32_t stride,
                            ReadProgress* progress, std::string& error) {
  uint32_t start = 0;
  if (!dibStripStart(row, count, layout.rows, height_, start, error)) return false;
  // The module reads from its row position as the rectangle's top, so the library's row 0 is
  // the module's: the bottom one.
  const PcdRect rect{static_cast<int16_t>(start), 0, static_cast<int16_t>(start + count),
                     static_cast<int16_t>(width_ - 1)};
  readProgress_ = progress;
  const bool read = readWords_(image_, &rect, buffer, stride) == 0;
  readProgress_ = nullptr;
  if (!read) {
    error = withReason(PCD_REASON_READ_FAILED, reason_.text());
    return false;
  }
  layOutDibStrip(buffer, count, stride, width_, pcd::Depth::Words, layout);
  return true;
}

void LibraryImage::close() {
  if (image_) {
    close_(image_);
    image_ = 0;
    width_ = height_ = 0;
  }
  removeTemporary();
}
