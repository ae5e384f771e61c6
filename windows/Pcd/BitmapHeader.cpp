// PXDLbuildDIBhead: describes the image to the host as a 24-bit bottom-up DIB.
#include "Exports.h"
#include "GlobalBlock.h"
#include "ImageRecord.h"
#include "Trace.h"

namespace {

constexpr WORD kBitsPerPixel = 24;

// Bytes of one DIB row, rounded up to a multiple of 4.
int32_t dibRowStride(int32_t width) { return ((kBitsPerPixel * width + 31) / 32) * 4; }

}  // namespace

int32_t __stdcall PXDLbuildDIBhead(HGLOBAL handle, ImageInfo* info) {
  traceHook(kTraceLevel, "\t%s-->buildDIBhead(%d)", __FILE__, handle);
  LockedRecord record(handle);
  if (!record) return kResultBadHandle;

  HGLOBAL headerBlock = nullptr;
  auto* header = static_cast<BITMAPINFOHEADER*>(
      allocateLocked(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER), headerBlock));
  if (!header) {
    recordError(PCD_ERR_MEMORY);
    return kResultNoMemory;
  }

  // Zeroed first, so a size call that fails describes a 0 x 0 image.
  PcdRect size{};
  PcdLibSize(record->pcdImage, &size);
  record->width = size.right;
  record->height = size.bottom;

  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = size.right;
  header->biHeight = size.bottom;
  header->biPlanes = 1;
  header->biBitCount = kBitsPerPixel;
  header->biCompression = BI_RGB;

  // The header stays locked: it belongs to the host from here on.
  info->bitmapHeader = header;
  info->reserved = 0;
  info->width = header->biWidth;
  info->height = header->biHeight;

  record->rowStride = dibRowStride(header->biWidth);
  return kResultOk;
}
