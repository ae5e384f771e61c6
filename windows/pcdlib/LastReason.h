#pragma once
// Our PCDLIB32.dll's own export beyond the library's five ordinals: why the calling thread's
// last open or read failed, for hosts that show their users more than the module's fixed
// texts. Exported by ordinal only (PCDLIB32-extra.def); a host looks it up with
// GetProcAddress, and other implementations of the library lack it.
#include <cstdint>

extern "C" {

// ordinal 101: the calling thread's text about its most recent open or read: after a
// failure, why; after a success, "" or a warning about what was read. Never null; valid
// until the same thread's next open or read.
const char* __cdecl PcdLibLastReason();
}

using PcdLibLastReasonFunction = const char*(__cdecl*)();
constexpr uint16_t kLastReasonOrdinal = 101;
