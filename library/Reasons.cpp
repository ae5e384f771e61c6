#include "Reasons.h"

#include <string>

#include "ThreadReason.h"
#include "Win32Error.h"
#include "pcd/layout.h"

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

// A coded level the header names and the request allows, which the file does not offer.
std::string missingLevelText(const pcd::MissingLevel& missing, pcd::Level presented) {
  const std::string tables = missing.level == pcd::Level::FourBase ? "code table" : "code tables";
  std::string what;
  switch (missing.loss) {
    case pcd::LevelLoss::TablesCut: what = " is cut off: the file ends before its " + tables; break;
    case pcd::LevelLoss::TablesDamaged: what = " is damaged: its " + tables + " could not be read"; break;
    case pcd::LevelLoss::RowsCut: what = " is cut off: the file ends before its rows"; break;
    case pcd::LevelLoss::RowsNotFound: what = " is damaged: where its rows end could not be found"; break;
    case pcd::LevelLoss::None: break;
  }
  return pcd::levelName(missing.level) + what + " and the picture is shown at " + pcd::levelName(presented);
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

void reportWarnings(const pcd::Image& image) noexcept {
  const pcd::MissingLevel& missing = image.missingLevel();
  if (missing.loss == pcd::LevelLoss::None && image.damagedRows() == 0) return;
  report(pcd::Error::Ok, [&] {
    std::string text;
    const auto add = [&text](const std::string& warning) { text += (text.empty() ? "" : "; ") + warning; };
    if (missing.loss != pcd::LevelLoss::None) add(missingLevelText(missing, image.level()));
    for (const pcd::Level level : {pcd::Level::FourBase, pcd::Level::SixteenBase}) {
      if (const uint32_t rows = image.damagedRows(level)) {
        add(std::string(pcd::levelName(level)) + " is damaged: " + std::to_string(rows) +
            " of its coded rows could not be decoded and show the detail of the level below");
      }
    }
    return text;
  });
}
