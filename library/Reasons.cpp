#include "Reasons.h"

#include <cstring>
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

bool startsAsOverview(FileSource& file) {
  char signature[pcd::layout::kSignatureBytes];
  return file.size() >= sizeof signature && file.read(0, signature, sizeof signature) &&
         std::memcmp(signature, pcd::layout::kOverviewSignature, sizeof signature) == 0;
}

// The open checks the header first, then that the file holds the whole level; an overview,
// that it holds its count and one thumbnail.
std::string tooShort(FileSource& file, pcd::Level level) {
  uint64_t needed = pcd::geometry(level).end();
  if (startsAsOverview(file)) {
    needed = pcd::layout::kFirstThumbnail + pcd::layout::kThumbnailBytes;
  } else if (file.size() < pcd::layout::kHeaderBytes) {
    needed = pcd::layout::kHeaderBytes;
  }
  return "too short: the file ends at byte " + std::to_string(file.size()) +
         ", the image needs " + std::to_string(needed);
}

std::string openFailureText(pcd::Error error, FileSource& file, pcd::Level level) {
  switch (error) {
    case pcd::Error::NotImagePac: return "not an image pac";
    case pcd::Error::EmptyOverview: return "a disc's overview file that counts no thumbnails";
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

void reportOpenFailure(pcd::Error error, FileSource& file, pcd::Level level) noexcept {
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

void reportThumbnailsMissing(uint32_t listed, uint32_t shown) noexcept {
  report(pcd::Error::Ok, [&] {
    return "the overview counts " + std::to_string(listed) + " thumbnails; the sheet shows the " +
           std::to_string(shown) + " the file holds";
  });
}

void reportDamagedRows(pcd::Level level, uint32_t rows) noexcept {
  report(pcd::Error::Ok, [&] {
    return std::string(pcd::levelName(level)) + " is damaged: " + std::to_string(rows) +
           " of its coded rows could not be decoded and show the detail of the level below";
  });
}
