/*
 * Builds the text for the outcome of an open or read and stores it as the calling thread's reason.
 * The wording comes from the portable pcd functions, fed with the status, the file's state and the
 * system error.
 */
#include "Reasons.h"

#include <string>

#include "ThreadReason.h"
#include "Win32Error.h"
#include "pcd/Reasons.h"
#include "pcd/Info.h"

namespace {

std::string unreadable(const FileSource& file) {
  return pcd::unreadableReason(file.kind(), win32ErrorText(file.systemError()));
}

// Takes a callable rather than a finished string, so that the text is built inside the try: if
// that throws, the fixed text for error is stored instead and noexcept holds.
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
  report(error, [&] {
    // The && keeps the check, which may read the file again, to truncated files.
    const bool overview = error == pcd::Error::Truncated && pcd::isOverviewFile(file);
    return pcd::openFailureReason(error, file.size(), overview, level, unreadable(file));
  });
}

void reportReadFailure(pcd::Error error, const FileSource& file) noexcept {
  report(error, [&] { return pcd::readFailureReason(error, unreadable(file)); });
}

void reportBadSetting(const char* variable, const std::string& value) noexcept {
  report(pcd::Error::BadSetting, [&] { return pcd::badSettingReason(variable, value); });
}

void reportWarnings(const pcd::Image& image) noexcept {
  report(pcd::Error::Ok, [&] { return pcd::imageWarnings(image); });
}
