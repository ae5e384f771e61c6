#include "pcd/failure_text.h"

#include "pcd/layout.h"

namespace pcd {

std::string unreadableText(bool isFolder, const std::string& systemText) {
  return isFolder ? "a folder, not a file" : "unreadable: " + systemText;
}

std::string openFailureText(Error error, uint64_t fileSize, Level level, const std::string& unreadable) {
  switch (error) {
    case Error::NotImagePac: return "not an image pac";
    case Error::OverviewFile: return "a disc's overview file, not an image";
    case Error::Truncated: {
      // The open checks the header first, then that the file holds the whole level.
      const uint64_t needed = fileSize < layout::kHeaderBytes ? layout::kHeaderBytes : geometry(level).end();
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

std::string damagedRowsText(Level level, uint32_t rows) {
  return std::string(levelName(level)) + " is damaged: " + std::to_string(rows) +
         " of its coded rows could not be decoded and show the detail of the level below";
}

}  // namespace pcd
