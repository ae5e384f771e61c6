// Why an open or read of an image pac failed, in words a user can act on, and the warnings
// about what a read gave: what our PCDLIB32.dll answers at ordinal 101 and what the native
// pcd2bmp prints in brackets.
#pragma once

#include <cstdint>
#include <string>

#include "pcd/byte_source.h"
#include "pcd/error.h"
#include "pcd/level.h"

namespace pcd {

// For an Unreadable file: "a folder, not a file", else "unreadable: " and the system's text.
std::string unreadableText(bool isFolder, const std::string& systemText);

// Whether the file starts as a disc's overview file does; reads its first bytes again.
bool startsAsOverview(ByteSource& file);

// For a failed Image::open of file at level; unreadable is unreadableText's words for it.
std::string openFailureText(Error error, ByteSource& file, Level level, const std::string& unreadable);

// For a failed Image::read.
std::string readFailureText(Error error, const std::string& unreadable);

// The refusal to open while PCDLIB_HIGHLIGHTS is value, which names no rendering.
std::string badHighlightsText(const std::string& value);

// The warning after a read of an overview whose count runs past the thumbnails it holds.
std::string thumbnailsMissingText(uint32_t listed, uint32_t shown);

// The warning after a read that decoded a coded level with rows it could not decode.
std::string damagedRowsText(Level level, uint32_t rows);

}  // namespace pcd
