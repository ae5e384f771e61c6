#pragma once
// What PcdLibLastReason says after a failed open or read: the cause in words a user can act
// on, beyond the status code the module turns into its one fixed text.
#include "FileSource.h"
#include "pcd/error.h"
#include "pcd/image.h"
#include "pcd/level.h"

// Each sets the calling thread's reason; neither throws.
void reportOpenFailure(pcd::Error error, const FileSource& file, pcd::Level level) noexcept;
void reportReadFailure(pcd::Error error, const FileSource& file) noexcept;
// The warning after an open or a read of an image that presents less than its header says
// it holds, or (once a read has decoded it) a coded level with rows it could not decode;
// none for an image whole at the level asked for.
void reportWarnings(const pcd::Image& image) noexcept;
