#pragma once
// Diagnostics that our PCDLIB32.dll exports for tests, beyond the library's five ordinals
// (PCDLIB32-extra.def). Looked up with GetProcAddress by ordinal.
#include <cstdint>

extern "C" {

// ordinal 100: how many images are open, i.e. opened and not yet closed.
uint32_t __cdecl PcdLibOpenImageCount();
}

constexpr uint16_t kOpenImageCountOrdinal = 100;
