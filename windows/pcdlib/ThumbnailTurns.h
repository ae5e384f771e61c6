#pragma once
// Our PCDLIB32.dll's turning of an overview's thumbnails, beyond the library's five ordinals:
// a disc's overview file records no orientation, so a host that knows the disc's pictures
// tells the library how each is turned before it opens the overview, through the module or
// itself. Exported by ordinal only (PCDLIB32-extra.def); a host looks it up with
// GetProcAddress.
#include <cstdint>

extern "C" {

// ordinal 103: the calling thread's next open, when it opens a disc's overview, turns its
// thumbnail k upright by codes[k] (the rotation code of the picture it shows, 0 to 3; those
// past count stay as stored); the open of an image pac ignores them. Every open takes the
// codes and forgets them. codes is copied; count 0 forgets earlier ones.
void __cdecl PcdLibTurnThumbnails(const uint8_t* codes, uint32_t count);
}

using PcdLibTurnThumbnailsFunction = void(__cdecl*)(const uint8_t*, uint32_t);
constexpr uint16_t kTurnThumbnailsOrdinal = 103;
