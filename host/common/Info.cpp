/*
 * Prints what is known of each input without converting it. Each input is first tried as a disc
 * image, which is described as a whole; anything else is opened by the reader and has its header
 * read separately, so that either can succeed alone. Descriptions go to the console's output and
 * failures to its errors, and one input can give both. One reader serves all the inputs.
 */
#include "Info.h"

#include <memory>

#include "Conversion.h"
#include "DiscImages.h"
#include "DiscInfo.h"
#include "PacDescription.h"
#include "PacHeader.h"
#include "UtcTime.h"

std::string metadataLine(const ScanMetadata& scan) {
  // Software and ColorSpace are always written last, so each optional part before them can end in
  // a comma.
  std::string line = "  metadata of PNG, TIFF and JPEG outputs:";
  if (scan.created != 0) line += " DateTimeDigitized and DateTime " + exifTime(scan.created) + ",";
  if (!scan.make.empty()) line += " Make " + scan.make + ",";
  if (!scan.model.empty()) line += " Model " + scan.model + ",";
  return line + " Software " + scan.software + ", ColorSpace " + (scan.sRGB ? "sRGB" : "uncalibrated");
}

size_t showInfo(Platform& platform, const std::vector<std::string>& inputs, bool sRGB, unsigned threads,
                Console& console) {
  console.out(platform.readerVersion());
  console.out("file types: " + platform.fileTypes());
  const std::unique_ptr<ImageSource> image = platform.newImageSource(pcd::Depth::Bytes);
  size_t failed = 0;
  for (const std::string& input : inputs) {
    disc::DiscImage disc;
    bool recognised = false;
    // The initialiser runs before the condition is tested, so recognised already holds this
    // input's answer.
    if (const std::string discError = openDiscImage(platform, input, disc, recognised); recognised) {
      if (discError.empty()) {
        console.out(describeDiscImage(disc, input, threads));
      } else {
        ++failed;
        console.error("pcd2bmp: " + discError);
      }
      continue;
    }
    uint32_t width = 0, height = 0;
    const std::string error = describeFile(*image, input, width, height);
    pcd::ImageInfo info;
    const std::string headerError = readPacHeader(platform, input, info);
    // A file the module cannot open may still have a header worth showing, such as one
    // cut short after it.
    if (error.empty() || headerError.empty()) {
      // When the reader fails but the header reads, the line says "not presented" and the level
      // passed to describePac is "none"; the error is still printed and counted below.
      std::string lines = input + ": " +
                          (error.empty() ? std::to_string(width) + " x " + std::to_string(height)
                                         : "not presented");
      uint32_t thumbnails = 0;
      if (headerError.empty()) {
        // Without a size from the reader, width and height are no guide to a level.
        for (const std::string& line : describePac(info, error.empty() ? levelOfSize(width, height) : "none"))
          lines += "\n" + line;
      } else if (readOverviewCount(platform, input, thumbnails)) {
        lines += "\n  overview: " + std::to_string(thumbnails) + " thumbnails";
      } else {
        lines += "\n  header: " + headerError;
      }
      if (error.empty()) lines += "\n" + metadataLine(scanMetadata(platform, input, sRGB));
      console.out(lines);
    }
    if (!error.empty()) {
      ++failed;
      console.error("pcd2bmp: " + input + ": " + error);
    }
  }
  return failed;
}
