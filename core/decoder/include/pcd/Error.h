// Result codes of the decoder core, one per failed check, with one English text each.
#pragma once

#include <cstdint>

namespace pcd {

enum class Error : uint8_t {
  Ok = 0,
  NotImagePac,   // no PCD_IPI signature at 0x800
  OverviewFile,  // PCD_OPA at 0: a disc's thumbnails, not an image pac (Image opens it as a sheet)
  Truncated,     // shorter than the header or the chosen level needs
  Unreadable,    // the byte source failed to deliver bytes it claimed to hold
  BadRect,       // empty, or starts outside the image
  BadBuffer,     // no buffer, or a line too short for one pixel or the address space
  OutOfMemory,   // the level's pixel cache could not be allocated
  BadHandle,     // no open image (the library layer maps unknown handles here too)
  BadSetting,    // a setting of the library (Settings.h) names no value it knows
  EmptyOverview,  // an overview file whose header counts no thumbnail
};

// Never null; a code outside the enum gets a generic text.
const char* errorText(Error error);

}  // namespace pcd
