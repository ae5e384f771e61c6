#pragma once
// What PcdLibLastReason says after a failed open or read: the cause in words a user can act
// on, beyond the status code the module turns into its one fixed text.
#include <string>

#include "FileSource.h"
#include "pcd/error.h"
#include "pcd/image.h"
#include "pcd/level.h"

// Each sets the calling thread's reason; neither throws.
// The open's reason may read the file's first bytes again.
void reportOpenFailure(pcd::Error error, FileSource& file, pcd::Level level) noexcept;
void reportReadFailure(pcd::Error error, const FileSource& file) noexcept;
// The open's refusal when PCDLIB_HIGHLIGHTS names no rendering.
void reportBadHighlights(const std::string& value) noexcept;
// The warning after an open or a read of an image that presents less than its header says
// it holds, or (once a read has decoded it) a coded level with rows it could not decode, or
// of an overview whose count runs past the thumbnails it holds; none for an image whole at
// the level asked for.
void reportWarnings(const pcd::Image& image) noexcept;
