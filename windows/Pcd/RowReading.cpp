// PXDLread_rows and the progress relay: rows from the record's row position into the
// host's buffer, with the library's progress passed on to the host as percentages.
#include "Exports.h"
#include "ImageRecord.h"
#include "Trace.h"

namespace {

constexpr size_t kBytesPerPixel = 3;

int16_t low16(uint32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }
uint32_t high16(uint32_t value) { return value >> 16; }
uint32_t address(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

int32_t __cdecl progressRelay(int32_t done, int32_t total, uint32_t value) {
  const int32_t done16 = low16(done);
  const int32_t total16 = low16(total);
  const int32_t percent = total16 == 0 ? 0 : done16 * 100 / total16;
  const auto* progress = reinterpret_cast<const ProgressRecord*>(value);
  // The library keeps a relay from an earlier read after the host has cleared its callback.
  if (!progress->callback) return 0;
  return progress->callback(progress->callbackValueA, percent, progress->callbackValueB);
}

// The line's far column is its width in pixels less one; the far row is one past the last.
PcdRect readRectangle(int32_t currentRow, uint32_t rowCount, uint32_t lineBytes,
                      uint32_t offsetBytes) {
  PcdRect rect;
  rect.top = low16(currentRow);
  rect.left = low16(offsetBytes / kBytesPerPixel);
  rect.bottom = low16(static_cast<uint32_t>(currentRow) + rowCount);
  rect.right = low16(lineBytes / kBytesPerPixel - 1);
  return rect;
}

}  // namespace

int32_t __stdcall PXDLread_rows(HGLOBAL handle, void* buffer, uint32_t rowCount,
                                uint32_t lineBytes, uint32_t offsetBytes,
                                ProgressRecord* progress) {
  traceHook(kTraceLevel, "\t%s-->%s(%d, %x:%x, %u, %u, %u, %x:%x)", __FILE__, "read_rows", handle,
            high16(address(buffer)), address(buffer) & 0xFFFF, rowCount, lineBytes, offsetBytes,
            high16(address(progress)), address(progress) & 0xFFFF);
  LockedRecord record(handle);
  if (!record) return kResultBadHandle;

  if (progress && progress->callback)
    PcdLibProgress(record->pcdImage, progressRelay, address(progress));

  const PcdRect rect = readRectangle(record->currentRow, rowCount, lineBytes, offsetBytes);
  if (PcdLibRead(record->pcdImage, &rect, buffer, lineBytes) != 0) {
    recordError(PCD_ERR_READ);
    return kResultFailed;
  }
  return kResultOk;
}
