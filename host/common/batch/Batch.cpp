#include "Batch.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "Encoders.h"
#include "Files.h"
#include "FileDigest.h"
#include "Folders.h"
#include "ImageReader.h"
#include "SourceRecords.h"

namespace {

// An image pac of 16Base takes about 6 MB; a larger input is no picture to record.
constexpr uint64_t kMaxInputBytes = 64u << 20;

// The discs' folders, each made when the first of its outputs is written, so that a stopped
// batch leaves no empty folder for a disc it did not start.
class LazyFolders {
 public:
  explicit LazyFolders(const Files& files) : files_(files) {}

  // "" when the folder exists, else why it cannot be made.
  std::string make(const std::string& folder) {
    if (folder.empty()) return {};
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto [found, added] = failures_.try_emplace(folder);
    if (added) makeFolders(files_, folder, found->second);
    return found->second;
  }

 private:
  const Files& files_;
  std::mutex mutex_;
  std::map<std::string, std::string> failures_;  // by folder: "" once made
};

enum class Outcome { Converted, Skipped, Failed };

// One job's conversion, or why it is skipped or fails.
class JobRun {
 public:
  JobRun(const Files& files, Conversion& conversion, const ConversionSettings& settings, SourceRecords& records,
         LazyFolders& folders, BatchReport& report)
      : files_(files), conversion_(conversion), settings_(settings), records_(records), folders_(folders),
        report_(report) {}

  // error: why it failed; existing: because its output exists; warned: the reader warned.
  Outcome run(const Job& job, size_t slot, std::string& error, bool& existing, bool& warned) {
    existing = warned = false;
    if (!job.error.empty()) return fail(job.error, error);
    // The input's identity, none when it cannot be read: the conversion then says why.
    OutputSource source{"", outputOptions(settings_, job.format)};
    std::string unread;
    if (digestOfFile(files_, job.input, kMaxInputBytes, source.picture, unread)) report_.identified(slot, source.picture);
    if (!settings_.replace && files_.exists(job.output)) {
      if (!settings_.skipExisting) {
        existing = true;
        return fail(job.output + " exists already (--force replaces it, -n skips it)", error);
      }
      error = differentSource(records_, job.output, source);
      return error.empty() ? Outcome::Skipped : Outcome::Failed;
    }
    if (std::string folder = folders_.make(job.folder); !folder.empty()) return fail(folder, error);
    // Replacing it would leave the output under the other name, not the one listed.
    if (const std::string other = files_.otherSpelling(job.output); !other.empty())
      return fail(job.output + ": the folder holds " + other + ", which is the same name to the system", error);
    error = conversion_.convert(job, slot, warned);
    if (!error.empty()) return Outcome::Failed;
    std::string unrecorded;
    if (!source.picture.empty() && !records_.add(job.output, source, unrecorded))
      report_.error("pcd2bmp: warning: " + unrecorded + "; -n will not skip it");
    return Outcome::Converted;
  }

 private:
  static Outcome fail(std::string reason, std::string& error) {
    error = std::move(reason);
    return Outcome::Failed;
  }

  const Files& files_;
  Conversion& conversion_;
  const ConversionSettings& settings_;
  SourceRecords& records_;
  LazyFolders& folders_;
  BatchReport& report_;
};

}  // namespace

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
  SourceRecords records(files);
  LazyFolders folders(files);
  auto work = [&] {
    const std::unique_ptr<ThreadResources> resources = platform.encoders.enterConversionThread();
    const std::unique_ptr<ImageSource> image = platform.reader.newImageSource(settings.depth);
    Conversion conversion(files, platform.encoders, *image, settings, report, interrupts);
    JobRun jobRun(files, conversion, settings, records, folders, report);
    for (size_t slot = next++; slot < jobs.size() && !interrupts.stopRequested(); slot = next++) {
      const Job& job = jobs[slot];
      std::string error;
      bool exists = false, warning = false;
      const Outcome outcome = jobRun.run(job, slot, error, exists, warning);
      if (outcome == Outcome::Skipped) {
        ++skipped;
      } else if (outcome == Outcome::Converted) {
        ++converted;
        if (warning) ++warned;
        report.written(job.output);
      } else if (!interrupts.stopRequested()) {
        ++failed;
        if (exists) ++existing;
        report.error("pcd2bmp: " + job.input + ": " + error);
      }
      // A file that fails once a stop was asked is discarded unreported, the stop may be the
      // reason, and the bar counts it no more than the summary does.
      if (outcome == Outcome::Failed && interrupts.stopRequested()) {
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
