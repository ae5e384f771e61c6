#include "Conversion.h"

#include <algorithm>
#include <new>
#include <vector>

#include "BmpFile.h"
#include "ModuleImage.h"
#include "OutputFile.h"
#include "ProgressBar.h"

namespace {

// Where the module's progress callback finds the file and the strip being read.
struct StripProgress {
  Console* console;
  size_t slot;
  const std::string* name;
  int32_t height;
  int32_t rowsBefore;
  int32_t stripRows;
  bool warned;
};

int32_t __stdcall onProgress(uint32_t valueA, int32_t percent, uint32_t) {
  const auto* strip = reinterpret_cast<const StripProgress*>(valueA);
  strip->console->progress(
      strip->slot, fileFraction(strip->rowsBefore, strip->stripRows, percent, strip->height),
      *strip->name);
  return 1;
}

// A write call costs the file system about as much as copying 30 KB, so the strips read from
// the module are gathered into writes of about this size.
constexpr size_t kBytesPerWrite = 256 << 10;

// The library's warning about the image, once per file; the file is still converted.
void reportWarning(const Module& module, StripProgress& strip) {
  if (strip.warned) return;
  const std::string warning = module.libraryWarning();
  if (warning.empty()) return;
  strip.console->error("pcd2bmp: " + *strip.name + ": warning: " + warning);
  strip.warned = true;
}

std::string writeRows(const Module& module, ModuleImage& image, const BmpLayout& layout,
                      uint32_t stripRows, OutputFile& output, ProgressRecord* progress,
                      StripProgress& strip) {
  const uint32_t rowsPerRead = std::min(stripRows, layout.rows);
  const size_t stripBytes = size_t{rowsPerRead} * layout.rowStride;
  const size_t readsPerWrite = std::max<size_t>(1, kBytesPerWrite / stripBytes);
  // Zeroed once: the module writes the pixels of each row, never its padding bytes.
  std::vector<uint8_t> buffer(readsPerWrite * stripBytes);
  std::string error;
  for (uint32_t row = 0; row < layout.rows;) {
    size_t filled = 0;
    for (size_t read = 0; read < readsPerWrite && row < layout.rows; ++read) {
      const uint32_t count = std::min(rowsPerRead, layout.rows - row);
      strip.rowsBefore = static_cast<int32_t>(row);
      strip.stripRows = static_cast<int32_t>(count);
      if (!image.readRows(static_cast<int32_t>(row), count, buffer.data() + filled,
                          layout.rowStride, progress, error))
        return error;
      reportWarning(module, strip);
      filled += size_t{count} * layout.rowStride;
      row += count;
    }
    if (!output.write(buffer.data(), filled, error)) return error;
  }
  return {};
}

}  // namespace

std::string convertFile(const Module& module, const Job& job, const ConversionSettings& settings,
                        Console& console, size_t slot) {
  if (!settings.replace && fileExists(job.output))
    return job.output + " exists already (--force replaces it)";
  try {
    ModuleImage image(module);
    BITMAPINFOHEADER header;
    BmpLayout layout;
    OutputFile output;
    std::string error;
    if (!image.open(job.input, header, error) || !layOutBmp(header, layout, error) ||
        !output.create(job.output, error) ||
        !output.write(&layout.fileHeader, sizeof layout.fileHeader, error) ||
        !output.write(&header, sizeof header, error))
      return error;

    StripProgress strip{&console, slot, &job.input, header.biHeight, 0, 0, false};
    // One record for every read of the image: the module keeps its address between reads.
    ProgressRecord record{};
    record.callback = onProgress;
    record.callbackValueA = reinterpret_cast<uintptr_t>(&strip);
    error = writeRows(module, image, layout, settings.stripRows, output,
                      console.showsBar() ? &record : nullptr, strip);
    if (!error.empty()) return error;
    image.close();
    if (!output.commit(settings.replace, error)) return error;
    return {};
  } catch (const std::bad_alloc&) {
    return "not enough memory for the image";
  }
}

std::string describeFile(const Module& module, const std::string& input, int32_t& width,
                         int32_t& height) {
  ModuleImage image(module);
  BITMAPINFOHEADER header;
  std::string error;
  if (!image.open(input, header, error)) return error;
  width = header.biWidth;
  height = header.biHeight;
  return {};
}
