#include "Info.h"

#include <memory>

#include "Conversion.h"
#include "PacDescription.h"
#include "PacHeader.h"

size_t showInfo(Platform& platform, const std::vector<std::string>& inputs, Console& console) {
  console.out(platform.readerVersion());
  console.out("file types: " + platform.fileTypes());
  const std::unique_ptr<ImageSource> image = platform.newImageSource();
  size_t failed = 0;
  for (const std::string& input : inputs) {
    uint32_t width = 0, height = 0;
    const std::string error = describeFile(*image, input, width, height);
    pcd::ImageInfo info;
    const std::string headerError = readPacHeader(platform, input, info);
    // A file the module cannot open may still have a header worth showing, such as one
    // cut short after it.
    if (error.empty() || headerError.empty()) {
      std::string lines = input + ": " +
                          (error.empty() ? std::to_string(width) + " x " + std::to_string(height)
                                         : "not presented");
      if (headerError.empty()) {
        for (const std::string& line : describePac(info, error.empty() ? levelOfSize(width, height) : "none"))
          lines += "\n" + line;
      } else {
        lines += "\n  header: " + headerError;
      }
      console.out(lines);
    }
    if (!error.empty()) {
      ++failed;
      console.error("pcd2bmp: " + input + ": " + error);
    }
  }
  return failed;
}
