#pragma once
// --manifest: for each output folder (each disc's), pcd2bmp-manifest.json, a machine-readable
// record of the run that an archive keeps beside the outputs: the program and its options,
// each source disc image with its files' sizes and SHA-256, each picture with its path, LBA,
// size and SHA-256 and the sectors checked, mended and lost, every warning, and each output
// with its SHA-256. README.md has its schema.
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "BatchReport.h"
#include "DiscImages.h"
#include "Files.h"
#include "HashingFiles.h"
#include "Jobs.h"

constexpr char kManifestName[] = "pcd2bmp-manifest.json";

// What each job did, gathered from the batch's report on the way to the console.
class ManifestReport final : public BatchReport {
 public:
  struct Entry {
    std::string picture;  // SHA-256 of the input
    bool written = false;
    bool hasSectors = false;
    uint32_t checked = 0, mended = 0, lost = 0;
    std::vector<std::string> lines;  // its warnings, notes and failure, as reported
  };

  ManifestReport(BatchReport& console, const std::vector<Job>& jobs);

  const Entry& entry(size_t job) const { return entries_[job]; }

  void written(const std::string& output) override;
  void error(const std::string& line) override;
  bool showsProgress() const override { return console_.showsProgress(); }
  void progress(size_t job, double fraction, const std::string& name) override {
    console_.progress(job, fraction, name);
  }
  void finished(size_t job) override { console_.finished(job); }
  void abandoned(size_t job) override { console_.abandoned(job); }
  void ended() override { console_.ended(); }
  void identified(size_t job, const std::string& digest) override;
  void sectorsRead(size_t job, uint32_t checked, uint32_t mended, uint32_t lost) override;

 private:
  BatchReport& console_;
  std::mutex mutex_;
  std::vector<Entry> entries_;
  std::map<std::string, size_t> byInput_, byOutput_;
};

// The SHA-256 of each file of each disc image, hashed on a thread of its own while the batch
// runs; wait() gives them by file name.
class ImageDigests {
 public:
  ImageDigests(const Files& files, const DiscImages& discs);
  ~ImageDigests();
  struct Digest {
    uint64_t size = 0;
    std::string sha256, error;
  };
  const std::map<std::string, Digest>& wait();

 private:
  void run();

  const Files& files_;
  std::vector<std::string> paths_;
  std::map<std::string, Digest> digests_;
  std::thread thread_;
};

struct ManifestRun {
  std::string program;    // "pcd2bmp 1.1"
  std::vector<std::string> arguments;
  std::string presented;  // the library's settings, as presentedSettings names them
  std::string folder;     // -o DIR, where a job without an output is recorded
  std::vector<std::string> notes;  // what expanding the inputs said
  bool interrupted = false;
};

// Writes each output folder's manifest, its bytes through files (a temporary that takes the
// name when whole); "" or the reasons of the folders that failed.
std::string writeManifests(const HashingFiles& files, const std::vector<Job>& jobs, const ManifestReport& report,
                           const DiscImages& discs, ImageDigests& images, const ManifestRun& run);
