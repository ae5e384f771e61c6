// The image record's lifecycle: create with the library image open, close the library
// image and keep the record, reopen it, free the record; plus the handle check and the
// row position.
#include "Exports.h"
#include "GlobalBlock.h"
#include "ImageRecord.h"
#include "Trace.h"

namespace {

// Opens the record's file into a local, so that a failed open leaves pcdImage 0 and a
// later close never hands the library a handle it did not give.
bool openLibraryImage(const char* sourceName, PcdImageHandle& image) {
  PcdImageHandle opened = 0;
  if (PcdLibOpen(sourceName, &opened) != 0) {
    recordError(PCD_ERR_OPEN);
    return false;
  }
  image = opened;
  return true;
}

void closeLibraryImage(PcdImageHandle& image) {
  if (image == 0) return;
  PcdLibClose(image);
  image = 0;
}

}  // namespace

// ---- PXDLinit_image: open the file and create the record ----
int32_t __stdcall PXDLinit_image(const char* sourceName, HGLOBAL* handleOut, uint32_t value3,
                                 uint32_t value4, uint32_t, uint32_t value6) {
  PcdImageHandle image = 0;
  if (!openLibraryImage(sourceName, image)) return kResultFailed;

  HGLOBAL handle = nullptr;
  auto* record =
      static_cast<ImageRecord*>(allocateLocked(kRecordAllocFlags, sizeof(ImageRecord), handle));
  *handleOut = handle;
  if (!record) {
    // Without a record the host has nothing to close the library image with.
    closeLibraryImage(image);
    recordError(PCD_ERR_MEMORY);
    return kResultNoMemory;
  }
  record->sourceName = sourceName;
  record->hostValue1 = value3;
  record->hostValue2 = value6;
  record->hostValue3 = value4;
  record->rowStride = 0;
  record->currentRow = 0;
  record->pcdImage = image;
  GlobalUnlock(handle);
  return kResultOk;
}

// ---- PXDLopen: reopen the library image from the record's file name ----
int32_t __stdcall PXDLopen(HGLOBAL handle, uint32_t) {
  LockedRecord record(handle);
  if (!record) return kResultBadHandle;
  closeLibraryImage(record->pcdImage);
  return openLibraryImage(record->sourceName, record->pcdImage) ? kResultOk : kResultFailed;
}

// ---- PXDLclose_keep: close the library image, keep the record ----
int32_t __stdcall PXDLclose_keep(HGLOBAL handle) {
  traceHook(kTraceLevel, "\t%s-->close_keep(%d)", __FILE__, handle);
  LockedRecord record(handle);
  if (!record) return kResultBadHandle;
  closeLibraryImage(record->pcdImage);
  return kResultOk;
}

// ---- PXDLclose_image: free the record ----
int32_t __stdcall PXDLclose_image(HGLOBAL handle) {
  traceHook(kTraceLevel, "\t%s-->close_image(%d)", __FILE__, handle);
  LockedRecord record(handle);
  if (!record) return kResultBadHandle;
  // Nothing may stay open once the host has let go of the record.
  closeLibraryImage(record->pcdImage);
  record.unlock();
  GlobalFree(handle);
  return kResultOk;
}

// ---- PXDLimg_name: the handle check alone ----
int32_t __stdcall PXDLimg_name(HGLOBAL handle, uint32_t) {
  LockedRecord record(handle);
  return record ? kResultOk : kResultBadHandle;
}

// ---- PXDLset_row: the row at which the next read starts ----
int32_t __stdcall PXDLset_row(HGLOBAL handle, int32_t row) {
  traceHook(kTraceLevel, "\t%s-->set_row(%d,%d)", __FILE__, handle, row);
  LockedRecord record(handle);
  if (!record) return kResultBadHandle;
  record->currentRow = row;
  return kResultOk;
}
