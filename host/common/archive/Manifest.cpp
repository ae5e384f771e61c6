/*
 * Gathers what a batch did and writes it as one JSON manifest per output folder. ManifestReport
 * stands between the batch and the console: it notes each result under the job's index, then
 * passes it on. Meanwhile ImageDigests hashes the disc images on its own thread. writeManifests
 * joins the two with the digests HashingFiles kept. It reads the report's entries without a lock,
 * so it must run after the conversion threads have ended.
 */
#include "Manifest.h"

#include <ctime>
#include <set>

#include "FileDigest.h"
#include "Json.h"
#include "Sha256.h"
#include "UtcTime.h"

namespace {

// A file of an output, skipped as done already, is hashed as it lies; a 16-bit 16Base TIFF
// takes about 36 MB.
constexpr uint64_t kMaxOutputBytes = 1u << 30;

// Keeps what stands before the last name, so that a file name can be appended directly.
std::string folderOf(const std::string& path, const PathRules& rules) { return path.substr(0, nameStartOf(path, rules)); }

std::string list(const std::vector<std::string>& texts) {
  std::string json;
  for (const std::string& text : texts) json += (json.empty() ? "" : ",") + jsonString(text);
  return "[" + json + "]";
}

std::string sectors(uint32_t checked, uint32_t mended, uint32_t lost) {
  return "{\"checked\":" + std::to_string(checked) + ",\"mended\":" + std::to_string(mended) +
         ",\"lost\":" + std::to_string(lost) + "}";
}

}  // namespace

ManifestReport::ManifestReport(BatchReport& console, const std::vector<Job>& jobs)
    : console_(console), entries_(jobs.size()) {
  for (size_t i = 0; i < jobs.size(); ++i) {
    byInput_[jobs[i].input] = i;
    // Jobs without an output would otherwise share the empty name as their key.
    if (!jobs[i].output.empty()) byOutput_[jobs[i].output] = i;
  }
}

void ManifestReport::written(const std::string& output) {
  {
    // The lock ends with this block, so the console is not called while it is held.
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto found = byOutput_.find(output);
    if (found != byOutput_.end()) entries_[found->second].written = true;
  }
  console_.written(output);
}

void ManifestReport::error(const std::string& line) {
  {
    // "pcd2bmp: INPUT: ..." names its job; the longest input that fits, for names within names.
    const std::lock_guard<std::mutex> lock(mutex_);
    const std::string prefix = "pcd2bmp: ";
    size_t best = 0, job = entries_.size();
    // Each ": " may end the input's name, since a name can hold one itself. With inputs "a" and
    // "a: b", the line "pcd2bmp: a: b: bad" matches at 10 and again at 13; the later one wins and
    // "bad" is kept for "a: b".
    for (size_t end = line.find(": ", prefix.size()); end != std::string::npos; end = line.find(": ", end + 1)) {
      const auto found = byInput_.find(line.substr(prefix.size(), end - prefix.size()));
      if (found != byInput_.end() && end > best) best = end, job = found->second;
    }
    // job still equals entries_.size() when no input matched; such a line goes to the console
    // alone.
    if (job < entries_.size()) entries_[job].lines.push_back(line.substr(best + 2));
  }
  console_.error(line);
}

void ManifestReport::identified(size_t job, const std::string& digest) {
  const std::lock_guard<std::mutex> lock(mutex_);
  entries_[job].picture = digest;
}

void ManifestReport::sectorsRead(size_t job, uint32_t checked, uint32_t mended, uint32_t lost) {
  const std::lock_guard<std::mutex> lock(mutex_);
  Entry& entry = entries_[job];
  entry.hasSectors = true;
  entry.checked = checked, entry.mended = mended, entry.lost = lost;
}

ImageDigests::ImageDigests(const Files& files, const DiscImages& discs) : files_(files) {
  for (const auto& image : discs.images())
    for (const std::string& path : image->layout().files) paths_.push_back(path);
  // Started last, because run() reads paths_ without a lock.
  thread_ = std::thread([this] { run(); });
}

ImageDigests::~ImageDigests() {
  // Destroying a thread that is still joinable ends the program; after wait() there is nothing
  // left to join.
  if (thread_.joinable()) thread_.join();
}

void ImageDigests::run() {
  std::vector<uint8_t> chunk(1u << 20);
  for (const std::string& path : paths_) {
    // The entry is made before the file is opened, so a file that cannot be opened is still
    // listed, with its error and size 0. No lock is needed: wait() hands the map out after joining
    // the thread.
    Digest& digest = digests_[path];
    const std::unique_ptr<pcd::ByteSource> source = files_.discFiles().open(path, digest.error);
    if (!source) continue;
    digest.size = source->size();
    hash::Sha256 sha;
    for (uint64_t at = 0; at < digest.size;) {
      // The last read is cut to what remains: 2,500,000 bytes are read as 1,048,576 twice and then
      // 402,848.
      const size_t take = static_cast<size_t>(std::min<uint64_t>(chunk.size(), digest.size - at));
      if (!source->read(at, chunk.data(), take)) {
        digest.error = "cannot be read";
        break;
      }
      sha.update(chunk.data(), take);
      at += take;
    }
    // A file that failed part way keeps an empty sha256, which the manifest shows as null, rather
    // than the hash of its first part.
    if (digest.error.empty()) digest.sha256 = sha.hex();
  }
}

const std::map<std::string, ImageDigests::Digest>& ImageDigests::wait() {
  if (thread_.joinable()) thread_.join();
  return digests_;
}

std::string writeManifests(const HashingFiles& files, const std::vector<Job>& jobs, const ManifestReport& report,
                           const DiscImages& discs, ImageDigests& images, const ManifestRun& run) {
  const PathRules& rules = files.pathRules();
  // Each folder's jobs, in the jobs' order.
  std::map<std::string, std::vector<size_t>> folders;
  // The map sorts folders by name; this keeps the order in which the jobs first reach them, for
  // the writing and for the reasons returned.
  std::vector<std::string> order;
  for (size_t i = 0; i < jobs.size(); ++i) {
    std::string folder = jobs[i].output.empty() ? run.folder : folderOf(jobs[i].output, rules);
    // A disc's folder is made when its first output is due, so a stopped batch may not have made
    // it. Its jobs are left out, as there is no folder to hold a manifest.
    if (!jobs[i].output.empty() && !jobs[i].folder.empty() && !files.isFolder(jobs[i].folder)) continue;
    if (!folders.count(folder)) order.push_back(folder);
    folders[folder].push_back(i);
  }
  // Blocks until the disc images are hashed, which may take longer than the batch itself.
  const std::map<std::string, ImageDigests::Digest>& digests = images.wait();
  const std::string created = isoTime(static_cast<uint32_t>(std::time(nullptr)));
  std::string failures;
  for (const std::string& folder : order) {
    std::string pictures, warnings;
    std::set<const disc::DiscImage*> sources;
    uint32_t checked = 0, mended = 0, lost = 0;
    for (const size_t i : folders[folder]) {
      const Job& job = jobs[i];
      const ManifestReport::Entry& entry = report.entry(i);
      std::string picture = "{\"path\":" + jsonString(job.input);
      if (const DiscImages::Picture* onDisc = discs.picture(job.input)) {
        sources.insert(onDisc->image);
        picture += ",\"image\":" + jsonString(onDisc->image->layout().files.front()) +
                   ",\"lba\":" + std::to_string(onDisc->file.lba) + ",\"size\":" + std::to_string(onDisc->file.size);
      }
      picture += ",\"sha256\":" + (entry.picture.empty() ? std::string("null") : jsonString(entry.picture));
      if (entry.hasSectors) {
        picture += ",\"sectors\":" + sectors(entry.checked, entry.mended, entry.lost);
        checked += entry.checked, mended += entry.mended, lost += entry.lost;
      }
      // Empty unless this run committed the output.
      std::string output = files.digestOf(job.output);
      // The report has no call for a skipped job, so it is inferred: nothing written, nothing
      // reported, yet the output is there. An existing output that was refused has a message and
      // so counts as failed.
      const bool skipped = !entry.written && entry.lines.empty() && !job.output.empty() && files.exists(job.output);
      std::string unread;
      // When the file cannot be hashed, its digest is left as it was and the reason is dropped: an
      // unreadable output does not fail the manifest.
      if (skipped) digestOfFile(files, job.output, kMaxOutputBytes, output, unread);
      const char* outcome = entry.written ? "converted" : skipped ? "skipped" : "failed";
      picture += std::string(",\"outcome\":\"") + outcome + "\",\"output\":" +
                 (job.output.empty() ? std::string("null") : jsonString(job.output)) +
                 ",\"output_sha256\":" + (output.empty() ? std::string("null") : jsonString(output)) +
                 ",\"messages\":" + list(entry.lines) + "}";
      pictures += (pictures.empty() ? "\n  " : ",\n  ") + picture;
      for (const std::string& line : entry.lines) warnings += (warnings.empty() ? "" : ",") + jsonString(job.input + ": " + line);
    }
    std::string sourceList;
    // Goes through the discs' own list because the set is ordered by address, which would change
    // the order of the sources from run to run.
    for (const auto& image : discs.images()) {
      if (!sources.count(image.get())) continue;
      std::string fileList;
      for (const std::string& path : image->layout().files) {
        const auto found = digests.find(path);
        const ImageDigests::Digest digest = found == digests.end() ? ImageDigests::Digest{} : found->second;
        fileList += std::string(fileList.empty() ? "" : ",") + "{\"path\":" + jsonString(path) +
                    ",\"size\":" + std::to_string(digest.size) +
                    ",\"sha256\":" + (digest.sha256.empty() ? std::string("null") : jsonString(digest.sha256)) + "}";
      }
      sourceList += std::string(sourceList.empty() ? "" : ",") + "{\"kind\":" + jsonString(image->layout().kind) +
                    ",\"volume\":" + jsonString(image->disc().volume.identifier) + ",\"files\":[" + fileList + "]}";
    }
    const std::string text =
        "{\"manifest\":\"pcd2bmp manifest 1\",\"program\":" + jsonString(run.program) + ",\"created\":" +
        jsonString(created) + ",\"arguments\":" + list(run.arguments) + ",\"settings\":" + jsonString(run.presented) +
        ",\"interrupted\":" + (run.interrupted ? "true" : "false") + ",\"notes\":" + list(run.notes) +
        ",\n \"sources\":[" + sourceList + "],\n \"sectors\":" + sectors(checked, mended, lost) +
        ",\n \"warnings\":[" + warnings + "],\n \"pictures\":[" + pictures + "]}\n";
    // Joined with no separator, so run.folder must be empty or end in one, as folderOf's results
    // do.
    const std::string path = folder + kManifestName;
    std::string error;
    const std::unique_ptr<OutputFile> output = files.newOutputFile();
    // Replaces the manifest of an earlier run. The first step that fails sets error and stops the
    // others, and the remaining folders are still written.
    if (!output->create(path, error) || !output->write(text.data(), text.size(), error) || !output->commit(true, error))
      failures += (failures.empty() ? "" : "; ") + path + ": " + error;
  }
  return failures;
}
