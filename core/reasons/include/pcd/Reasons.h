// Why an open or read of an image pac failed, in words a user can act on, and the warnings
// about an image read: what our PCDLIB32.dll answers at ordinal 101 and what the native
// pcd2bmp prints.
#pragma once

#include <cstdint>
#include <string>

#include "pcd/Error.h"
#include "pcd/Image.h"
#include "pcd/Level.h"

namespace pcd {

// What a name opened for reading turned out to be: only a file (or a block device, such as a
// drive) is read; a FIFO or a terminal would block the reader, a folder has no bytes.
enum class FileKind : uint8_t { File, Folder, Fifo, CharacterDevice, Socket };

// For a name that is not a file: "a folder, not a file", "a FIFO (named pipe), not a file";
// "" for a file.
std::string notAFileReason(FileKind kind);

// For an Unreadable file: notAFileReason's words, else "unreadable: " and the system's text.
std::string unreadableReason(FileKind kind, const std::string& systemText);

// For a failed Image::open of a file of fileSize bytes at level, an overview file or not
// (isOverviewFile); unreadable is unreadableReason's words for the file.
std::string openFailureReason(Error error, uint64_t fileSize, bool overviewFile, Level level,
                              const std::string& unreadable);

// For a setting's value (PCDLIB_HIGHLIGHTS, PCDLIB_COLOUR, ...) that it does not know.
std::string badSettingReason(const char* variable, const std::string& value);

// For a failed Image::read.
std::string readFailureReason(Error error, const std::string& unreadable);

// The warnings about an open image, joined by "; ", or "": a level the header names that
// the file does not offer, an overview whose count runs past the thumbnails it holds, and,
// once a read has decoded it, each coded level's rows that could not be decoded.
std::string imageWarnings(const Image& image);

}  // namespace pcd
