// The layout of each kind of image: from a CUE sheet and its files, from a CloneCD sheet
// and its image, or from one image file's own bytes. Each returns "" with layout filled in,
// else the reason, naming the file or the sheet's line.
#pragma once

#include <string>

#include "disc/Files.h"
#include "disc/Layout.h"

namespace disc {

std::string layoutFromCue(const Files& files, const std::string& path, const std::string& text, Layout& layout);
std::string layoutFromCloneCd(const Files& files, const std::string& path, const std::string& text, Layout& layout);
// An ISO or a raw image, told by its bytes; "not a disc image" when it is neither.
std::string layoutFromImageFile(const Files& files, const std::string& path, pcd::ByteSource& file, Layout& layout);

// Sessions where the sheet gives none: a new one after a gap longer than a pregap, where a
// lead-out and a lead-in lay between two tracks.
void sessionsFromGaps(Layout& layout);

}  // namespace disc
