#include "Conversion.h"

#include <algorithm>
#include <memory>
#include <new>

#include "BmpFile.h"
#include "BmpWriter.h"
#include "ModuleImage.h"
#include "OutputFile.h"
#include "ProgressBar.h"
#include "WicWriter.h"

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

// The library's warning about the image, once per file; the file is still converted.
void reportWarning(const Module& module, StripProgress& strip) {
  if (strip.warned) return;
  const std::string warning = module.libraryWarning();
  if (warning.empty()) return;
  strip.console->error("pcd2bmp: " + *strip.name + ": warning: " + warning);
  strip.warned = true;
}

// Reads every row, rowsPerRead at a time, in the order the sink takes them; a stop asked of
// interrupts ends it between two reads.
std::string readImage(const Module& module, ModuleImage& image, const BmpLayout& layout,
                      uint32_t rowsPerRead, RowSink& sink, ProgressRecord* progress,
                      StripProgress& strip, const Interrupts& interrupts) {
  std::string error;
  if (!sink.start(error)) return error;
  for (uint32_t done = 0; done < layout.rows;) {
    if (interrupts.stopRequested()) return "interrupted";
    const uint32_t count = std::min(rowsPerRead, layout.rows - done);
    // Row 0 of the module's rows is the bottom one.
    const uint32_t first = sink.topRowFirst() ? layout.rows - done - count : done;
    strip.rowsBefore = static_cast<int32_t>(done);
    strip.stripRows = static_cast<int32_t>(count);
    if (!image.readRows(static_cast<int32_t>(first), count, sink.room(), layout.rowStride, progress,
                        error))
      return error;
    reportWarning(module, strip);
    if (!sink.take(count, error)) return error;
    done += count;
  }
  return sink.finish(error) ? "" : error;
}

}  // namespace

std::string convertFile(const Module& module, const Job& job, const ConversionSettings& settings,
                        Console& console, size_t slot, const Interrupts& interrupts) {
  try {
    ModuleImage image(module);
    BITMAPINFOHEADER header;
    BmpLayout layout;
    OutputFile output;
    std::string error;
    if (!image.open(job.input, header, error) || !layOutBmp(header, layout, error) ||
        !output.create(job.output, error))
      return error;

    const uint32_t rowsPerRead = std::min(settings.stripRows, layout.rows);
    std::unique_ptr<RowSink> sink;
    if (job.format == OutputFormat::Bmp)
      sink = std::make_unique<BmpWriter>(output, header, layout, rowsPerRead);
    else
      sink = std::make_unique<WicWriter>(output, job.format, static_cast<uint32_t>(header.biWidth),
                                         layout.rows, layout.rowStride, rowsPerRead);
    StripProgress strip{&console, slot, &job.input, header.biHeight, 0, 0, false};
    // One record for every read of the image: the module keeps its address between reads.
    ProgressRecord record{};
    record.callback = onProgress;
    record.callbackValueA = reinterpret_cast<uintptr_t>(&strip);
    error = readImage(module, image, layout, rowsPerRead, *sink,
                      console.showsBar() ? &record : nullptr, strip, interrupts);
    if (!error.empty()) return error;
    sink.reset();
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
