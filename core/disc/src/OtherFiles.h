// Files that are no disc image the reader takes, told apart where their bytes say what they
// are, so that the reason names them: an empty file, a cdrdao TOC sheet, a Nero image, a UDF
// image without ISO 9660, raw sectors of audio.
#pragma once

#include <string>

#include "pcd/ByteSource.h"

namespace disc {

// What the file is and that it is not read, or "" when its bytes do not tell; start holds
// its first bytes (up to 4096).
std::string otherFileReason(pcd::ByteSource& file, const std::string& start);

}  // namespace disc
