/*
 * Answers --info: each operand is tried as a disc image, then as a picture within one, and
 * otherwise expanded as a file or folder. Whatever is found goes through one ImageSource, opened
 * and closed per file, and on to InfoReport. As text, the report prints each description at once;
 * with --json it collects entries and errors and prints a single document in end(). The described
 * and failed counts run through all the paths, and the failed one is the result.
 */
#include "Info.h"

#include <memory>

#include "Conversion.h"
#include "DiscFolders.h"
#include "DiscImages.h"
#include "DiscInfo.h"
#include "DiscFolderRules.h"
#include "Files.h"
#include "LetterCase.h"
#include "ImageReader.h"
#include "Json.h"
#include "PacDescription.h"
#include "ScanFacts.h"
#include "UtcTime.h"

namespace {

// What --info says, as lines of text or, with --json, one JSON document at the end.
class InfoReport {
 public:
  InfoReport(Console& console, bool json, const OutputSpace& space) : console_(console), json_(json), space_(space) {}

  // Must be the first call with --json: it leaves the document's object open in head_, and end()
  // adds the files, the errors and the closing brace.
  void reader(const std::string& version, const std::string& types) {
    if (json_) {
      head_ = "{\"reader\":" + jsonString(version) + ",\"file_types\":" + jsonString(types);
      return;
    }
    console_.out(version);
    console_.out("file types: " + types);
  }

  // A file the reader opened (opened) or not: a file it cannot open may still have a header
  // worth showing, such as one cut short after it.
  void file(const std::string& path, bool opened, uint32_t width, uint32_t height, const PacHeader& header) {
    // An unopened overview or other file gets no entry here; the caller's failure() is all that
    // tells of it.
    if (!opened && !header.isImagePac) return;
    if (json_) return fileJson(path, opened, width, height, header);
    std::string lines = path + ": " + (opened ? std::to_string(width) + " x " + std::to_string(height) : "not presented");
    if (header.isImagePac) {
      for (const std::string& line : describePac(header.info, opened ? levelOfSize(width, height) : "none"))
        lines += "\n" + line;
    } else if (header.isOverview) {
      lines += "\n  overview: " + std::to_string(header.thumbnails) + " thumbnails";
    } else {
      lines += "\n  header: " + header.error;
    }
    if (opened) lines += "\n" + metadataLine(scanMetadata(header, space_));
    console_.out(lines);
  }

  void discImage(const disc::DiscImage& image, const std::string& path, unsigned threads) {
    const std::string text = describeDiscImage(image, path, threads);
    if (!json_) return console_.out(text);
    std::string lines;
    // Makes each line of the text a JSON string, leaving out the first, as the search starts at
    // the line end after it. The 3 skips that line end and two blanks: with line ends at 50 and
    // 60, the string is the 7 characters from 53. A change to the indent in describeDiscImage must
    // be matched here.
    for (size_t at = text.find('\n'); at != std::string::npos;) {
      const size_t end = text.find('\n', at + 1);
      lines += (lines.empty() ? "" : ",") + jsonString(text.substr(at + 3, end == std::string::npos ? end : end - at - 3));
      at = end;
    }
    files_.push_back("{\"path\":" + jsonString(path) + ",\"kind\":\"disc image\",\"layout\":[" + lines + "]}");
  }

  void failure(const std::string& text) {
    if (json_) {
      errors_.push_back(jsonString(text));
    } else {
      console_.error("pcd2bmp: " + text);
    }
  }

  // Must be the last call, and with --json the only one that prints to standard output. The count
  // of failures goes to standard error in both forms, so it stays out of the document.
  void end(size_t failed, size_t described) {
    if (json_) {
      const auto joined = [](const std::vector<std::string>& items) {
        std::string text;
        for (const std::string& item : items) text += (text.empty() ? "" : ",\n") + item;
        return text;
      };
      console_.out(head_ + ",\"files\":[\n" + joined(files_) + "],\"errors\":[" + joined(errors_) + "]}");
    }
    if (failed > 0) console_.error(std::to_string(failed) + " of " + std::to_string(described) + " files could not be read");
  }

 private:
  void fileJson(const std::string& path, bool opened, uint32_t width, uint32_t height, const PacHeader& header) {
    std::string entry = "{\"path\":" + jsonString(path) + ",\"kind\":" +
                        (header.isImagePac ? "\"image pac\"" : header.isOverview ? "\"overview\"" : "\"other\"");
    // Both members are written even for an unopened file, as null, so that every entry made here
    // has them.
    entry += opened ? ",\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height)
                    : ",\"width\":null,\"height\":null";
    if (header.isImagePac) {
      entry += ",\"level_presented\":" + (opened ? jsonString(levelOfSize(width, height)) : std::string("null"));
      std::string facts;
      for (const ScanFact& fact : scanFacts(header.info)) {
        // A fact that is not Text goes in without quotes, so its value must already be valid JSON,
        // such as a number.
        facts += std::string(facts.empty() ? "" : ",") + jsonString(fact.key) + ":" +
                 (fact.kind == ScanFact::Kind::Text ? jsonString(fact.value) : fact.value);
      }
      entry += ",\"header\":{" + facts + "}";
    } else if (header.isOverview) {
      entry += ",\"thumbnails\":" + std::to_string(header.thumbnails);
    }
    files_.push_back(entry + "}");
  }

  Console& console_;
  const bool json_;
  const OutputSpace& space_;
  std::string head_;
  std::vector<std::string> files_, errors_;
};

// The reader's view of one file: opened by path, or from its bytes (a disc image's picture).
void describeFile(ImageSource& image, const std::string& path, pcd::ByteSource* bytes, InfoReport& report,
                  std::string& error) {
  uint32_t width = 0, height = 0;
  const bool opened = bytes ? image.openBytes(*bytes, path, width, height, error)
                            : image.open(path, width, height, error);
  // Reported before close(), while header() still belongs to this file, and also after a failed
  // open. Callers tell a failure by error being non-empty, not by opened, so they must pass it in
  // empty.
  report.file(path, opened, width, height, image.header());
  image.close();
}

// A disc image's layout, then each picture it holds as a file of its own.
void describeImage(const disc::DiscImage& disc, const std::string& path, unsigned threads, ImageSource& image,
                   InfoReport& report, size_t& described, size_t& failed) {
  // The caller has already counted the image itself, and each picture held adds one: an image with
  // 24 pictures and an overview, all held, makes 26 described files.
  report.discImage(disc, path, threads);
  std::vector<const disc::DiscFile*> files;
  for (const disc::DiscFile& file : disc.pictures()) files.push_back(&file);
  if (disc.overview()) files.push_back(disc.overview());
  for (const disc::DiscFile* file : files) {
    // Not counted as a failure: the layout text above has already listed the file as not in the
    // image.
    if (!disc.holds(*file)) continue;
    const std::string name = path + (file == disc.overview() ? "/PHOTO_CD/" : "/PHOTO_CD/IMAGES/") + file->name;
    // Must outlive describeFile, which reads the picture through it.
    const std::unique_ptr<disc::FileSource> source = disc.openFile(*file);
    std::string error;
    ++described;
    describeFile(image, name, source.get(), report, error);
    if (!error.empty()) {
      ++failed;
      report.failure(name + ": " + error);
    }
  }
}

}  // namespace

std::string metadataLine(const ScanMetadata& scan) {
  std::string line = "  metadata of PNG, TIFF and JPEG outputs:";
  // Parts without a value are left out, a creation time of 0 counting as none. Each optional part
  // ends in its own comma, so the line reads on to Software whichever are present.
  if (scan.created != 0) line += " DateTimeDigitized and DateTime " + exifTime(scan.created) + ",";
  if (!scan.make.empty()) line += " Make " + scan.make + ",";
  if (!scan.model.empty()) line += " Model " + scan.model + ",";
  return line + " Software " + scan.software + ", ColorSpace " + (scan.space.sRGB ? "sRGB" : "uncalibrated") +
         ", ICC profile " + scan.space.description;
}

size_t showInfo(const Platform& platform, const std::vector<std::string>& operands, const OutputSpace& space,
                unsigned threads, bool json, Console& console) {
  InfoReport report(console, json, space);
  report.reader(platform.reader.version(), platform.reader.fileTypes());
  const std::unique_ptr<ImageSource> image = platform.reader.newImageSource(pcd::Depth::Bytes);
  size_t failed = 0, described = 0;
  // A disc image: false when path is none.
  const auto describedAsImage = [&](const std::string& path) {
    disc::DiscImage disc;
    bool recognised = false;
    const std::string discError = openDiscImage(platform.files, path, disc, recognised);
    if (!recognised) return false;
    if (discError.empty()) {
      ++described;
      describeImage(disc, path, threads, *image, report, described, failed);
    } else {
      ++described, ++failed;
      // A data disc without a Photo CD tree still shows its layout, sessions and volume.
      if (disc.described()) report.discImage(disc, path, threads);
      report.failure(path + ": " + discError);
    }
    return true;
  };
  // A picture of a disc image by the path the messages print: that picture's header.
  const auto describedAsPicture = [&](const std::string& path) {
    std::string imagePath, rest;
    disc::DiscImage disc;
    bool recognised = false;
    // The order matters: splitPicturePath fills imagePath, which openDiscImage then needs. An
    // image that does not open gives false, and the operand goes on to be handled as an ordinary
    // path.
    if (!splitPicturePath(platform.files, path, imagePath, rest) ||
        !openDiscImage(platform.files, imagePath, disc, recognised).empty() || !recognised)
      return false;
    ++described;
    const disc::DiscFile* file = findPicture(disc, rest);
    // file is tested for null before holds() dereferences it. Unlike in describeImage, a picture
    // not held is a failure, since the user asked for this one by name.
    std::string error = !file ? "no picture of that name on the disc" : !disc.holds(*file) ? disc::kNotInImage : "";
    // The opened source is a temporary that lives to the end of this statement, so it covers both
    // the reading and the close in describeFile.
    if (error.empty()) describeFile(*image, path, disc.openFile(*file).get(), report, error);
    if (!error.empty()) {
      ++failed;
      report.failure(path + ": " + error);
    }
    return true;
  };
  for (const std::string& operand : operands) {
    if (describedAsImage(operand) || describedAsPicture(operand)) continue;
    // Stays false when the operand yields nothing to show and no failure of its own; the operand
    // itself is then reported below.
    bool boxGave = false;
    for (const Input& input : expandFolders(platform.files, {operand})) {
      // Of a box's files, those not named as image pacs are shown if they are disc images.
      if (!input.box.empty() && !endsWithIgnoringCase(input.path, ".pcd")) {
        // The call stands before the || so that it runs for every such file; the other way round,
        // the box's second disc image would be skipped once boxGave was true. A file that is no
        // disc image is passed over without a message.
        boxGave = describedAsImage(input.path) || boxGave;
        continue;
      }
      boxGave = true;
      ++described;
      std::string error = input.error;
      if (error.empty()) {
        // An overview's thumbnail turns come from the disc's pacs, so they are handed over before
        // the overview is opened.
        if (!input.discPacs.empty()) image->turnThumbnails(thumbnailTurns(platform.files, input.discPacs));
        describeFile(*image, input.path, nullptr, report, error);
      }
      if (!error.empty()) {
        ++failed;
        report.failure(input.path + ": " + error);
      }
    }
    // The operand counts as one failed file, which keeps failed from exceeding described in the
    // closing line.
    if (!boxGave) {
      ++described, ++failed;
      report.failure(operand + ": " + kNoImagePac);
    }
  }
  report.end(failed, described);
  return failed;
}
