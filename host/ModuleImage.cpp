/*
 * Opens one image through the module's exported functions, hands out its bitmap header and reads
 * its rows. open must succeed before readRows, and the handle it stores stays in use until close
 * or the next open.
 */
#include "ModuleImage.h"

#include <cstring>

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

bool ModuleImage::open(const std::string& name, BITMAPINFOHEADER& header, std::string& error) {
  close();
  name_ = name;
  const ModuleExports& e = module_.exports();
  if (e.init_image(name_.c_str(), &handle_, 0, 0, 0, 0) != kModuleOk) {
    error = module_.lastError();
    // Cleared so that close does not pass on a handle from a failed open. The later failures keep
    // the handle, and close releases it.
    handle_ = nullptr;
    return false;
  }
  ImageInfo info{};
  if (e.buildDIBhead(handle_, &info) != kModuleOk) {
    error = module_.lastError();
    return false;
  }
  if (!info.bitmapHeader) {
    error = "the module gave no bitmap header";
    return false;
  }
  // The header is copied out first, because the next call frees its block.
  std::memcpy(&header, info.bitmapHeader, sizeof header);
  freeHeaderBlock(info.bitmapHeader);
  if (info.width != header.biWidth || info.height != header.biHeight) {
    error = "the module's image size and bitmap header disagree";
    return false;
  }
  return true;
}

bool ModuleImage::readRows(int32_t row, uint32_t count, void* buffer, uint32_t stride,
                           ProgressRecord* progress, std::string& error) {
  const ModuleExports& e = module_.exports();
  // The read starts at the row set here, so it is not tried when setting the row fails.
  if (e.set_row(handle_, row) != kModuleOk ||
      e.read_rows(handle_, buffer, count, stride, 0, progress) != kModuleOk) {
    error = module_.lastError();
    return false;
  }
  return true;
}

void ModuleImage::close() {
  if (!handle_) return;
  const ModuleExports& e = module_.exports();
  e.close_keep(handle_);
  e.close_image(handle_);
  handle_ = nullptr;
}
