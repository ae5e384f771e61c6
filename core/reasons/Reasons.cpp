/*
 * Turns error codes, file kinds and an image's state into the words a user reads. The system's
 * text arrives as a string, so nothing here asks the system: openFailureReason and
 * readFailureReason pass it through for Unreadable and fall back on errorText for errors they have
 * no words for. imageWarnings asks an open image for its losses and joins a warning for each.
 */
#include "pcd/Reasons.h"

#include "pcd/Layout.h"
#include "pcd/Settings.h"
#include "pcd/ShownText.h"

namespace pcd {

std::string notAFileReason(FileKind kind) {
  switch (kind) {
    // A file needs no excuse and gets the empty text below.
    case FileKind::File: break;
    case FileKind::Folder: return "a folder, not a file";
    case FileKind::Fifo: return "a FIFO (named pipe), not a file";
    case FileKind::CharacterDevice: return "a character device, not a file";
    case FileKind::Socket: return "a socket, not a file";
  }
  return {};
}

std::string unreadableReason(FileKind kind, const std::string& systemText) {
  return kind != FileKind::File ? notAFileReason(kind) : "unreadable: " + systemText;
}

std::string openFailureReason(Error error, uint64_t fileSize, bool overviewFile, Level level,
                              const std::string& unreadable) {
  switch (error) {
    case Error::NotImagePac: return fileSize == 0 ? "an empty file" : "not an image pac";
    case Error::EmptyOverview: return "a disc's overview file that counts no thumbnails";
    // A picture's file shorter than the header is told the header's size, even though the level
    // needs more; one that holds the header is told where the level ends.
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

std::string readFailureReason(Error error, const std::string& unreadable) {
  return error == Error::Unreadable ? unreadable : std::string(errorText(error));
}

std::string badSettingReason(const char* variable, const std::string& value) {
  // The value as the reason quotes it, shown safely: a host may print the reason on a
  // terminal, and no setting's value is longer.
  constexpr size_t kShownValueBytes = 64;
  // The exposure setting takes a number, so its choices are not introduced by "one of".
  const bool number = std::string(variable) == kExposureSetting;
  return std::string(variable) + " is \"" + shownText(value, kShownValueBytes) + "\": it must be " +
         (number ? "" : "one of ") + settingChoices(variable);
}

namespace {

// A coded level the header names and the request allows, which the file does not offer.
std::string missingLevelText(const MissingLevel& missing, Level presented) {
  // FourBase is worded with a single table, any other level with several.
  const std::string tables = missing.level == Level::FourBase ? "code table" : "code tables";
  std::string what;
  // For None the text would stay empty and the sentence lack its verb; imageWarnings calls this
  // only for another loss.
  switch (missing.loss) {
    case LevelLoss::TablesCut: what = " is cut off: the file ends before its " + tables; break;
    case LevelLoss::TablesDamaged: what = " is damaged: its " + tables + " could not be read"; break;
    case LevelLoss::RowsCut: what = " is cut off: the file ends before its rows"; break;
    case LevelLoss::RowsNotFound: what = " is damaged: where its rows end could not be found"; break;
    case LevelLoss::None: break;
  }
  return levelName(missing.level) + what + " and the picture is shown at " + levelName(presented);
}

}  // namespace

std::string imageWarnings(const Image& image) {
  std::string text;
  // The separator goes before each warning but the first, which is known by text still being
  // empty.
  const auto add = [&text](const std::string& warning) { text += (text.empty() ? "" : "; ") + warning; };
  const MissingLevel& missing = image.missingLevel();
  if (missing.loss != LevelLoss::None) add(missingLevelText(missing, image.level()));
  const Image::Thumbnails thumbnails = image.thumbnails();
  // With 100 listed and 80 shown the warning gives both numbers; equal counts give none.
  if (thumbnails.shown < thumbnails.listed) {
    add("the overview counts " + std::to_string(thumbnails.listed) + " thumbnails; the sheet shows the " +
        std::to_string(thumbnails.shown) + " the file holds");
  }
  // Zero rows count as false, so an undamaged level adds nothing, while two damaged ones add a
  // warning each.
  for (const Level level : {Level::FourBase, Level::SixteenBase}) {
    if (const uint32_t rows = image.damagedRows(level)) {
      add(std::string(levelName(level)) + " is damaged: " + std::to_string(rows) +
          " of its coded rows could not be decoded and show the detail of the level below");
    }
  }
  return text;
}

}  // namespace pcd
