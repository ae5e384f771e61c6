#include "Info.h"

#include <memory>

#include "Conversion.h"
#include "DiscFolders.h"
#include "DiscImages.h"
#include "DiscInfo.h"
#include "Files.h"
#include "ImageReader.h"
#include "PacDescription.h"
#include "UtcTime.h"

namespace {

// The lines about one file the reader opened (opened) or not: a file it cannot open may
// still have a header worth showing, such as one cut short after it. Empty when there is
// nothing to show.
std::string describeInput(const std::string& input, bool opened, uint32_t width, uint32_t height,
                          const PacHeader& header, const OutputSpace& space) {
  if (!opened && !header.isImagePac) return {};
  std::string lines =
      input + ": " + (opened ? std::to_string(width) + " x " + std::to_string(height) : "not presented");
  if (header.isImagePac) {
    for (const std::string& line : describePac(header.info, opened ? levelOfSize(width, height) : "none"))
      lines += "\n" + line;
  } else if (header.isOverview) {
    lines += "\n  overview: " + std::to_string(header.thumbnails) + " thumbnails";
  } else {
    lines += "\n  header: " + header.error;
  }
  if (opened) lines += "\n" + metadataLine(scanMetadata(header, space));
  return lines;
}

}  // namespace

std::string metadataLine(const ScanMetadata& scan) {
  std::string line = "  metadata of PNG, TIFF and JPEG outputs:";
  if (scan.created != 0) line += " DateTimeDigitized and DateTime " + exifTime(scan.created) + ",";
  if (!scan.make.empty()) line += " Make " + scan.make + ",";
  if (!scan.model.empty()) line += " Model " + scan.model + ",";
  return line + " Software " + scan.software + ", ColorSpace " + (scan.space.sRGB ? "sRGB" : "uncalibrated") +
         ", ICC profile " + scan.space.description;
}

size_t showInfo(const Platform& platform, const std::vector<std::string>& operands, const OutputSpace& space,
                unsigned threads, Console& console) {
  console.out(platform.reader.version());
  console.out("file types: " + platform.reader.fileTypes());
  const std::unique_ptr<ImageSource> image = platform.reader.newImageSource(pcd::Depth::Bytes);
  size_t failed = 0, described = 0;
  for (const std::string& operand : operands) {
    disc::DiscImage disc;
    bool recognised = false;
    if (const std::string discError = openDiscImage(platform.files, operand, disc, recognised); recognised) {
      ++described;
      // A data disc without a Photo CD tree still shows its layout, sessions and volume.
      if (disc.described()) console.out(describeDiscImage(disc, operand, threads));
      if (!discError.empty()) {
        ++failed;
        console.error("pcd2bmp: " + operand + ": " + discError);
      }
      continue;
    }
    for (const Input& input : expandFolders(platform.files, {operand})) {
      ++described;
      uint32_t width = 0, height = 0;
      std::string error = input.error;
      if (error.empty()) {
        if (!input.discPacs.empty()) image->turnThumbnails(thumbnailTurns(platform.files, input.discPacs));
        const bool opened = image->open(input.path, width, height, error);
        const std::string lines = describeInput(input.path, opened, width, height, image->header(), space);
        image->close();
        if (!lines.empty()) console.out(lines);
      }
      if (!error.empty()) {
        ++failed;
        console.error("pcd2bmp: " + input.path + ": " + error);
      }
    }
  }
  if (failed > 0) console.error(std::to_string(failed) + " of " + std::to_string(described) + " files could not be read");
  return failed;
}
