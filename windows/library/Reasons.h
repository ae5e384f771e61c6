#pragma once
// What PcdLibLastReason says after a failed open or read: the cause in words a user can act
// on, beyond the status code the module turns into its one fixed text.
#include <string>

#include "FileSource.h"
#include "pcd/Error.h"
#include "pcd/Image.h"
#include "pcd/Level.h"

// Each sets the calling thread's reason and never throws. The open's reason may read the
// file's first bytes again.
void reportOpenFailure(pcd::Error error, FileSource& file, pcd::Level level) noexcept;
void reportReadFailure(pcd::Error error, const FileSource& file) noexcept;
// The open's refusal when a setting (PCDLIB_HIGHLIGHTS, PCDLIB_COLOUR, ...) has a value it
// does not know.
void reportBadSetting(const char* variable, const std::string& value) noexcept;
// After an open or a successful read: the image's warnings (imageWarnings), or none.
void reportWarnings(const pcd::Image& image) noexcept;
