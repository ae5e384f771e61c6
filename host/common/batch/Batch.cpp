#include "Batch.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "Encoders.h"
#include "Files.h"
#include "ImageReader.h"

unsigned threadsPerPicture(size_t pictures, unsigned threads, unsigned processors) {
  processors = std::max(processors, 1u);
  if (pictures >= processors) return 1;
  const auto atOnce = static_cast<unsigned>(std::clamp<size_t>(std::min<size_t>(threads, pictures), 1, processors));
  return processors / atOnce;
}

BatchResult runBatch(const Platform& platform, const std::vector<Job>& jobs, const ConversionSettings& settings,
                     unsigned threads, BatchReport& report, const Interrupts& interrupts) {
  const Files& files = platform.files;
  std::atomic<size_t> next{0};
  std::atomic<size_t> converted{0}, warned{0}, skipped{0}, failed{0}, existing{0};
  auto work = [&] {
    const std::unique_ptr<ThreadResources> resources = platform.encoders.enterConversionThread();
    const std::unique_ptr<ImageSource> image = platform.reader.newImageSource(settings.depth);
    Conversion conversion(files, platform.encoders, *image, settings, report, interrupts);
    for (size_t slot = next++; slot < jobs.size() && !interrupts.stopRequested(); slot = next++) {
      const Job& job = jobs[slot];
      std::string error;
      bool warning = false;
      if (!job.error.empty()) {
        error = job.error;
      } else if (!settings.replace && files.exists(job.output)) {
        if (settings.skipExisting) {
          ++skipped;
          report.finished(slot);
          continue;
        }
        error = job.output + " exists already (--force replaces it, -n skips it)";
        ++existing;
      } else if (const std::string other = files.otherSpelling(job.output); !other.empty()) {
        // Replacing it would leave the output under the other name, not the one listed.
        error = job.output + ": the folder holds " + other + ", which is the same name to the system";
      } else {
        error = conversion.convert(job, slot, warning);
      }
      if (error.empty()) {
        ++converted;
        if (warning) ++warned;
        report.written(job.output);
      } else if (!interrupts.stopRequested()) {
        ++failed;
        report.error("pcd2bmp: " + job.input + ": " + error);
      }
      // A file that fails once a stop was asked is discarded unreported, the stop may be the
      // reason, and the bar counts it no more than the summary does.
      if (!error.empty() && interrupts.stopRequested()) {
        report.abandoned(slot);
      } else {
        report.finished(slot);
      }
    }
  };
  std::vector<std::thread> workers;
  const size_t count = std::min<size_t>(std::max(threads, 1u), jobs.size());
  for (size_t i = 0; i < count; ++i) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();
  report.ended();
  return BatchResult{converted.load(), warned.load(), skipped.load(), failed.load(), existing.load(),
                     interrupts.stopRequested()};
}

std::string summarize(const BatchResult& result) {
  std::string text = std::to_string(result.converted) + " converted";
  if (result.warned > 0) text += " (" + std::to_string(result.warned) + " with warnings)";
  text += ", ";
  if (result.skipped > 0) text += std::to_string(result.skipped) + " skipped, ";
  text += std::to_string(result.failed) + " failed";
  if (result.interrupted) text += ", interrupted";
  return text;
}

std::string existingOutputsLine(const BatchResult& result) {
  if (result.existing < 2) return "";
  return std::to_string(result.existing) + " outputs exist already: -n skips them, --force replaces them";
}
