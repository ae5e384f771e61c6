#pragma once
// The record behind each image handle the host holds: a movable global memory block,
// locked around every operation on it.
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "ErrorSlot.h"
#include "PcdLib.h"

// Results of the image operations.
enum Result : int32_t {
  kResultFailed = 0,     // the library could not open or read
  kResultOk = 1,
  kResultNoMemory = 6,
  kResultBadHandle = 8,
};

struct ImageRecord {
  const char* sourceName;  // the host's value, kept (not copied) for reopening
  uint32_t hostValue1;
  uint32_t hostValue2;
  uint32_t hostValue3;
  int32_t rowStride;
  int32_t currentRow;
  int16_t width;
  int16_t height;
  PcdImageHandle pcdImage;  // 0 while no library image is open
};
static_assert(sizeof(ImageRecord) == 32, "record size");
static_assert(offsetof(ImageRecord, hostValue1) == 4 && offsetof(ImageRecord, hostValue2) == 8 &&
              offsetof(ImageRecord, hostValue3) == 12 && offsetof(ImageRecord, rowStride) == 16 &&
              offsetof(ImageRecord, currentRow) == 20 && offsetof(ImageRecord, width) == 24 &&
              offsetof(ImageRecord, height) == 26 && offsetof(ImageRecord, pcdImage) == 28,
              "record layout");

constexpr UINT kRecordAllocFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;

// Locks an image handle for the life of the object. A handle that cannot be locked
// records PCD_ERR_HANDLE; the operation then returns kResultBadHandle.
class LockedRecord {
 public:
  explicit LockedRecord(HGLOBAL handle)
      : handle_(handle), record_(static_cast<ImageRecord*>(GlobalLock(handle))) {
    if (!record_) recordError(PCD_ERR_HANDLE);
  }
  ~LockedRecord() { unlock(); }
  LockedRecord(const LockedRecord&) = delete;
  LockedRecord& operator=(const LockedRecord&) = delete;

  explicit operator bool() const { return record_ != nullptr; }
  ImageRecord* operator->() const { return record_; }

  // Ends the lock early, for an operation that frees the block.
  void unlock() {
    if (record_) GlobalUnlock(handle_);
    record_ = nullptr;
  }

 private:
  HGLOBAL handle_;
  ImageRecord* record_;
};
