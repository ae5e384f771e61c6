/*
 * Copies the original files of disc images into a PHOTO_CD tree beside the outputs that the jobs
 * would have had. For each job the picture behind its input is looked up, a path is built from the
 * output's folder and the disc's own file name, and the file is read whole and then written. A
 * failure is reported and counted, and the next job goes on.
 */
#include "Extract.h"

#include "Folders.h"

namespace {

// A file of a disc's tree is at most an image pac of 16Base, about 6 MB; a directory record
// that gives more is damaged.
constexpr uint64_t kMaxFileBytes = 64u << 20;

// Where job's input goes: its output's folder, then the path the file has on the disc.
std::string extractedPath(const Job& job, const DiscImages::Picture& picture, const PathRules& rules) {
  // Only the folder of the output counts, not its name: "out/a.tif" for the disc's IMG0001.PCD
  // gives "out/PHOTO_CD/IMAGES/IMG0001.PCD".
  const std::string folder = job.output.substr(0, nameStartOf(job.output, rules));
  const std::string sep(1, rules.separator);
  // The overview is recognised by where it starts on the disc, not by its name, and goes directly
  // into PHOTO_CD.
  const bool overview = picture.image->overview() && picture.image->overview()->lba == picture.file.lba;
  return folder + "PHOTO_CD" + sep + (overview ? "" : "IMAGES" + sep) + picture.file.name;
}

std::string extractOne(const Files& files, const DiscImages::Picture& picture, const std::string& path, bool replace,
                       bool strict, std::string& warning) {
  // Tested before the buffer is allocated, so a damaged directory record cannot ask for a huge
  // one.
  if (picture.file.size > kMaxFileBytes) return "the disc's directory gives it more bytes than any file of a tree has";
  // Saves reading a file that would not be written; commit is given replace as well.
  if (!replace && files.exists(path)) return path + " exists already (--force replaces it)";
  std::string error;
  if (!makeFolders(files, path.substr(0, nameStartOf(path, files.pathRules())), error)) return error;
  const std::unique_ptr<disc::FileSource> source = picture.image->openFile(picture.file);
  std::vector<uint8_t> bytes(picture.file.size);
  if (!source->read(0, bytes.data(), bytes.size())) return "the disc image cannot be read: " + source->error();
  const disc::Damage& damage = source->damage();
  // Examined after the whole read and before an output is created, so --strict leaves no file
  // behind. Otherwise the file is written and the warning goes to the caller.
  if (damage.lost != 0 || damage.form2 != 0) {
    warning = disc::damageText(damage);
    if (strict) return "not written: --strict refuses a file with sectors lost";
  }
  const std::unique_ptr<OutputFile> output = files.newOutputFile();
  if (!output->create(path, error) || !output->write(bytes.data(), bytes.size(), error) ||
      !output->commit(replace, error))
    return error;
  return {};
}

}  // namespace

ExtractResult extractFiles(const Files& files, const DiscImages& discs, const std::vector<Job>& jobs, bool replace,
                           bool strict, Console& console) {
  ExtractResult result;
  for (const Job& job : jobs) {
    const DiscImages::Picture* picture = discs.picture(job.input);
    // An error from planning comes first, then a missing picture. An empty error therefore means
    // that picture is not null, which the call below relies on.
    std::string error = !job.error.empty() ? job.error : !picture ? "no file of a disc image: nothing to extract" : "";
    std::string warning;
    const std::string path = picture ? extractedPath(job, *picture, files.pathRules()) : "";
    if (error.empty()) error = extractOne(files, *picture, path, replace, strict, warning);
    if (!warning.empty()) console.error("pcd2bmp: " + job.input + ": warning: " + warning);
    // Each job adds to exactly one of the two counts, so together they equal the number of jobs.
    if (error.empty()) {
      ++result.extracted;
      console.written(path);
    } else {
      ++result.failed;
      console.error("pcd2bmp: " + job.input + ": " + error);
    }
  }
  return result;
}
