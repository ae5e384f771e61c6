/*
 * Prints the module's version and file types, then opens the inputs in turn for their sizes; one
 * that fails is reported and counted, and the rest are still shown.
 */
#include "Info.h"

#include "Conversion.h"

size_t showInfo(const Module& module, const std::vector<std::string>& inputs, Console& console) {
  console.out("module: " + module.version());
  console.out("file types: " + describeFilter(module.fileTypeFilter()));
  size_t failed = 0;
  for (const std::string& input : inputs) {
    int32_t width = 0, height = 0;
    const std::string error = describeFile(module, input, width, height);
    if (error.empty()) {
      console.out(input + ": " + std::to_string(width) + " x " + std::to_string(height));
    } else {
      ++failed;
      console.error("pcd2bmp: " + input + ": " + error);
    }
  }
  return failed;
}
