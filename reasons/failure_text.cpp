/*
 * Turns error codes and counts into sentences for the user. openFailureText words a failed open
 * and, for a truncated file, goes back to the file through tooShort to compare sizes;
 * readFailureText needs only the error. The words for an unreadable file are passed in by the
 * caller, as unreadableText makes them, because Error does not carry the system's reason.
 */
#include "pcd/failure_text.h"

#include <cstring>

#include "pcd/layout.h"
#include "pcd/settings.h"

namespace pcd {

namespace {

// The open checks the header first, then that the file holds the whole level; an overview,
// that it holds its count and one thumbnail.
std::string tooShort(ByteSource& file, Level level) {
  uint64_t needed = geometry(level).end();
  // Asked before the header's size, because an overview is measured by its first thumbnail and not
  // by the level's extent.
  if (startsAsOverview(file)) {
    needed = layout::kFirstThumbnail + layout::kThumbnailBytes;
  } else if (file.size() < layout::kHeaderBytes) {
    needed = layout::kHeaderBytes;
  }
  return "too short: the file ends at byte " + std::to_string(file.size()) + ", the image needs " +
         std::to_string(needed);
}

}  // namespace

std::string unreadableText(bool isFolder, const std::string& systemText) {
  return isFolder ? "a folder, not a file" : "unreadable: " + systemText;
}

bool startsAsOverview(ByteSource& file) {
  char signature[layout::kSignatureBytes];
  // The size is tested first, so a file shorter than the signature is not read; a failed read
  // counts as no overview.
  return file.size() >= sizeof signature && file.read(0, signature, sizeof signature) &&
         std::memcmp(signature, layout::kOverviewSignature, sizeof signature) == 0;
}

std::string openFailureText(Error error, ByteSource& file, Level level, const std::string& unreadable) {
  switch (error) {
    case Error::NotImagePac: return "not an image pac";
    case Error::EmptyOverview: return "a disc's overview file that counts no thumbnails";
    case Error::Truncated: return tooShort(file, level);
    case Error::Unreadable: return unreadable;
    // Errors without words of their own here get errorText's.
    default: break;
  }
  return errorText(error);
}

std::string readFailureText(Error error, const std::string& unreadable) {
  return error == Error::Unreadable ? unreadable : std::string(errorText(error));
}

std::string badHighlightsText(const std::string& value) {
  return std::string(kHighlightsSetting) + " is \"" + value + "\": it must be one of " + renderingNames();
}

std::string thumbnailsMissingText(uint32_t listed, uint32_t shown) {
  return "the overview counts " + std::to_string(listed) + " thumbnails; the sheet shows the " +
         std::to_string(shown) + " the file holds";
}

std::string damagedRowsText(Level level, uint32_t rows) {
  return std::string(levelName(level)) + " is damaged: " + std::to_string(rows) +
         " of its coded rows could not be decoded and show the detail of the level below";
}

}  // namespace pcd
