/*
 * Drives the format module through one image at a time: open, header, strips of rows, close.
 * openFile keeps the size that readRows later needs to find a strip's DIB rows. Progress comes
 * back through a static callback, which finds the object by the address stored in record_ and
 * passes the percentage to the current read's progress_.
 */
#include "ModuleImage.h"

#include <cstring>

#include "DibStrips.h"
#include "ModuleBitmapHeader.h"

namespace {

constexpr int32_t kModuleOk = 1;

// The header block is handed over locked; the host unlocks and frees it.
void freeHeaderBlock(BITMAPINFOHEADER* header) {
  const HGLOBAL block = GlobalHandle(header);
  if (!block) return;
  GlobalUnlock(block);
  GlobalFree(block);
}

}  // namespace

ModuleImage::ModuleImage(const Module& module, const Files& files) : NamedImage(files), module_(module) {
  record_.callback = onProgress;
  // The object's address travels as a 32-bit value, which onProgress casts back; copying is
  // deleted, so the address stays right for the object's life.
  record_.callbackValueA = reinterpret_cast<uintptr_t>(this);
}

int32_t __stdcall ModuleImage::onProgress(uint32_t valueA, int32_t percent, uint32_t) {
  const auto* image = reinterpret_cast<const ModuleImage*>(valueA);
  if (image->progress_) image->progress_->percentDone(percent);
  // The callback returns 1 whether or not anyone is listening.
  return 1;
}

bool ModuleImage::openFile(const std::string& name, uint32_t& width, uint32_t& height, std::string& error) {
  name_ = name;
  const ModuleExports& e = module_.exports();
  if (e.init_image(name_.c_str(), &handle_, 0, 0, 0, 0) != kModuleOk) {
    error = module_.lastError();
    // After a failed open there is nothing for close to close.
    handle_ = nullptr;
    return false;
  }
  ImageInfo info{};
  if (e.buildDIBhead(handle_, &info) != kModuleOk) {
    error = module_.lastError();
    // From here on a failure leaves handle_ set; close, which the next open also calls, releases
    // it.
    return false;
  }
  if (!info.bitmapHeader) {
    error = "the module gave no bitmap header";
    return false;
  }
  BITMAPINFOHEADER header;
  // Copied out first, because the block is freed on the next line, before any check can return.
  std::memcpy(&header, info.bitmapHeader, sizeof header);
  freeHeaderBlock(info.bitmapHeader);
  if (info.width != header.biWidth || info.height != header.biHeight) {
    error = "the module's image size and bitmap header disagree";
    return false;
  }
  error = takeModuleHeader(header, width, height);
  width_ = width;
  height_ = height;
  return error.empty();
}

bool ModuleImage::readRows(uint32_t row, uint32_t count, const RowLayout& layout, uint8_t* buffer, uint32_t stride,
                           ReadProgress* progress, std::string& error) {
  uint32_t start = 0;
  if (!dibStripStart(row, count, layout.rows, height_, start, error)) return false;
  const ModuleExports& e = module_.exports();
  progress_ = progress;
  // The position is set before each read, so strips may be asked for in any order.
  if (e.set_row(handle_, static_cast<int32_t>(start)) != kModuleOk ||
      e.read_rows(handle_, buffer, count, stride, 0, progress ? &record_ : nullptr) != kModuleOk) {
    error = module_.lastError();
    return false;
  }
  layOutDibStrip(buffer, count, stride, width_, pcd::Depth::Bytes, layout);
  return true;
}

void ModuleImage::close() {
  width_ = height_ = 0;
  if (handle_) {
    const ModuleExports& e = module_.exports();
    // close_keep goes before close_image, while the handle is still open.
    e.close_keep(handle_);
    e.close_image(handle_);
    handle_ = nullptr;
  }
  removeTemporary();
}
