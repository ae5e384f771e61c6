/*
 * Puts outcomes into words and leaves them as the calling thread's reason, each by way of report,
 * which lets no exception out.
 */
#include "Reasons.h"

#include <string>

#include "ThreadReason.h"
#include "Win32Error.h"
#include "pcd/failure_text.h"

namespace {

std::string unreadable(const FileSource& file) {
  return pcd::unreadableText(file.isFolder(), win32ErrorText(file.systemError()));
}

// Takes a callable, not a string, so that the text is built inside the try: a failed allocation in
// the caller's own noexcept function would end the process. The error's fixed text then stands in.
template <typename Text>
void report(pcd::Error error, Text text) noexcept {
  try {
    setLastReason(text().c_str());
  } catch (...) {
    setLastReason(pcd::errorText(error));
  }
}

}  // namespace

void reportOpenFailure(pcd::Error error, FileSource& file, pcd::Level level) noexcept {
  report(error, [&] { return pcd::openFailureText(error, file, level, unreadable(file)); });
}

void reportReadFailure(pcd::Error error, const FileSource& file) noexcept {
  report(error, [&] { return pcd::readFailureText(error, unreadable(file)); });
}

void reportBadHighlights(const std::string& value) noexcept {
  report(pcd::Error::BadSetting, [&] { return pcd::badHighlightsText(value); });
}

void reportThumbnailsMissing(uint32_t listed, uint32_t shown) noexcept {
  report(pcd::Error::Ok, [&] { return pcd::thumbnailsMissingText(listed, shown); });
}

void reportDamagedRows(pcd::Level level, uint32_t rows) noexcept {
  report(pcd::Error::Ok, [&] { return pcd::damagedRowsText(level, rows); });
}
