#include "Reasons.h"

#include <string>

#include "ThreadReason.h"
#include "Win32Error.h"
#include "pcd/layout.h"
#include "pcd/settings.h"

namespace {

std::string unreadable(const FileSource& file) {
  if (file.isFolder()) return "a folder, not a file";
  return "unreadable: " + win32ErrorText(file.systemError());
}

// The open checks the header first, then that the file holds the whole level.
std::string tooShort(const FileSource& file, pcd::Level level) {
  const uint64_t needed = file.size() < pcd::layout::kHeaderBytes ? pcd::layout::kHeaderBytes
                                                                   : pcd::geometry(level).end();
  return "too short: the file ends at byte " + std::to_string(file.size()) +
         ", the image needs " + std::to_string(needed);
}

std::string openFailureText(pcd::Error error, const FileSource& file, pcd::Level level) {
  switch (error) {
    case pcd::Error::NotImagePac: return "not an image pac";
    case pcd::Error::OverviewFile: return "a disc's overview file, not an image";
    case pcd::Error::Truncated: return tooShort(file, level);
    case pcd::Error::Unreadable: return unreadable(file);
    default: break;
  }
  return pcd::errorText(error);
}

template <typename Text>
void report(pcd::Error error, Text text) noexcept {
  try {
    setLastReason(text().c_str());
  } catch (...) {
    setLastReason(pcd::errorText(error));
  }
}

}  // namespace

void reportOpenFailure(pcd::Error error, const FileSource& file, pcd::Level level) noexcept {
  report(error, [&] { return openFailureText(error, file, level); });
}

void reportReadFailure(pcd::Error error, const FileSource& file) noexcept {
  report(error, [&] {
    return error == pcd::Error::Unreadable ? unreadable(file) : std::string(pcd::errorText(error));
  });
}

void reportBadHighlights(const std::string& value) noexcept {
  report(pcd::Error::BadSetting, [&] {
    return std::string(pcd::kHighlightsSetting) + " is \"" + value + "\": it must be one of " +
           pcd::renderingNames();
  });
}

void reportDamagedRows(pcd::Level level, uint32_t rows) noexcept {
  report(pcd::Error::Ok, [&] {
    return std::string(pcd::levelName(level)) + " is damaged: " + std::to_string(rows) +
           " of its coded rows could not be decoded and show the detail of the level below";
  });
}
