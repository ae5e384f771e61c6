#pragma once
// The module's per-thread record of its last failure.
#include <windows.h>

#include <cstdint>

#include "Resource.h"

// Each failure is identified by the string that describes it.
enum ErrorId : uint32_t {
  PCD_ERR_NONE = 0,
  PCD_ERR_OPEN = IDS_ERR_OPEN,
  PCD_ERR_READ = IDS_ERR_READ,
  PCD_ERR_MEMORY = IDS_ERR_MEMORY,
  PCD_ERR_HANDLE = IDS_ERR_HANDLE,
};

// Stores id as the calling thread's last failure; success never clears it.
void recordError(ErrorId id);
