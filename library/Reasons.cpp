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

void reportWarnings(const pcd::Image& image) noexcept {
  const pcd::MissingLevel& missing = image.missingLevel();
  const pcd::Image::Thumbnails thumbnails = image.thumbnails();
  if (missing.loss == pcd::LevelLoss::None && image.damagedRows() == 0 && thumbnails.shown == thumbnails.listed) {
    return;
  }
  report(pcd::Error::Ok, [&] {
    std::string text;
    const auto add = [&text](const std::string& warning) { text += (text.empty() ? "" : "; ") + warning; };
    if (missing.loss != pcd::LevelLoss::None) add(missingLevelText(missing, image.level()));
    if (thumbnails.shown < thumbnails.listed) {
      add("the overview counts " + std::to_string(thumbnails.listed) + " thumbnails; the sheet shows the " +
          std::to_string(thumbnails.shown) + " the file holds");
    }
    for (const pcd::Level level : {pcd::Level::FourBase, pcd::Level::SixteenBase}) {
      if (const uint32_t rows = image.damagedRows(level)) {
        add(std::string(pcd::levelName(level)) + " is damaged: " + std::to_string(rows) +
            " of its coded rows could not be decoded and show the detail of the level below");
      }
    }
    return text;
  });
}
