#pragma once
// Records that the host owns and hands to the module. The module reads or writes only
// the fields laid out here; a host's records may be longer.
#include <windows.h>

#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "the module and its host are 32-bit");

// Filled by PXDLbuildDIBhead.
struct ImageInfo {
  uint32_t hostField;                  // never touched by the module
  BITMAPINFOHEADER* bitmapHeader;      // locked block, handed over to the host
  uint32_t reserved;                   // written as 0
  int32_t width;
  int32_t height;
};
static_assert(offsetof(ImageInfo, bitmapHeader) == 4 && offsetof(ImageInfo, reserved) == 8 &&
              offsetof(ImageInfo, width) == 12 && offsetof(ImageInfo, height) == 16,
              "fields the module writes");

// The host's progress function: (callbackValueA, percent, callbackValueB).
using HostProgressCallback = int32_t(__stdcall*)(uint32_t valueA, int32_t percent,
                                                 uint32_t valueB);

// Read by PXDLread_rows and by the progress relay.
struct ProgressRecord {
  HostProgressCallback callback;       // 0: no progress wanted
  uint32_t hostFields[4];              // never read by the module
  uint32_t callbackValueB;
  uint32_t callbackValueA;
};
static_assert(offsetof(ProgressRecord, callback) == 0 &&
              offsetof(ProgressRecord, callbackValueB) == 20 &&
              offsetof(ProgressRecord, callbackValueA) == 24,
              "fields the module reads");
