#include "pcd/failure_text.h"

#include "pcd/layout.h"
#include "pcd/settings.h"

namespace pcd {

std::string unreadableText(bool isFolder, const std::string& systemText) {
  return isFolder ? "a folder, not a file" : "unreadable: " + systemText;
}

std::string openFailureText(Error error, uint64_t fileSize, bool overviewFile, Level level,
                            const std::string& unreadable) {
  switch (error) {
    case Error::NotImagePac: return "not an image pac";
    case Error::EmptyOverview: return "a disc's overview file that counts no thumbnails";
    case Error::Truncated: {
      // The open checks the header first, then that the file holds the whole level; an
      // overview, that it holds its first thumbnail.
      const uint64_t needed = overviewFile ? layout::kFirstThumbnail + layout::kThumbnailBytes
                              : fileSize < layout::kHeaderBytes ? layout::kHeaderBytes
                                                                : geometry(level).end();
      return "too short: the file ends at byte " + std::to_string(fileSize) + ", the image needs " +
             std::to_string(needed);
    }
    case Error::Unreadable: return unreadable;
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

std::string readWarningText(const Image& image) {
  if (const uint32_t rows = image.damagedRows()) return damagedRowsText(image.level(), rows);
  const Image::Thumbnails thumbnails = image.thumbnails();
  if (thumbnails.shown < thumbnails.listed) {
    return "the overview counts " + std::to_string(thumbnails.listed) + " thumbnails; the sheet shows the " +
           std::to_string(thumbnails.shown) + " the file holds";
  }
  return "";
}

std::string damagedRowsText(Level level, uint32_t rows) {
  return std::string(levelName(level)) + " is damaged: " + std::to_string(rows) +
         " of its coded rows could not be decoded and show the detail of the level below";
}

}  // namespace pcd
