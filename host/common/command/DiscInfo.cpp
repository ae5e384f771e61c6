#include "DiscInfo.h"

#include <atomic>
#include <vector>

#include "DiscImages.h"
#include "WorkThreads.h"

namespace {

struct Checked {
  const disc::DiscFile* file;
  std::string path;  // on the disc
  std::string state;
};

std::string checkedState(const disc::DiscImage& image, const disc::DiscFile& file) {
  if (!image.holds(file)) return disc::kNotInImage;
  const std::unique_ptr<disc::FileSource> source = image.openFile(file);
  if (!source->readRest()) return "cannot be read: " + source->error();
  const disc::Damage& d = source->damage();
  const std::string size = std::to_string(file.size) + " bytes at LBA " + std::to_string(file.lba);
  return size + ", " + (d.any() ? disc::damageText(d) : "its sectors whole");
}

}  // namespace

std::string describeDiscImage(const disc::DiscImage& image, const std::string& path, unsigned threads) {
  const disc::Layout& layout = image.layout();
  std::string text = path + ": a disc image, " + layout.kind;
  for (const disc::Track& t : layout.tracks) {
    text += "\n  track " + std::to_string(t.number) + ": " + disc::trackKind(t) + ", session " +
            std::to_string(t.session) + ", from LBA " + std::to_string(t.startLba) + ", " + std::to_string(t.sectors) +
            " sectors in " + layout.files[t.file];
  }
  for (const disc::Session& s : image.sessions()) {
    text += "\n  session " + std::to_string(s.number) + ": from LBA " + std::to_string(s.startLba) + ", ";
    if (!s.hasVolume) {
      text += s.problem;
      continue;
    }
    text += s.problem.empty() ? "its tree holds " + std::to_string(s.pictures) + " pictures" : "its tree " + s.problem;
    if (&s == &image.disc()) text += ": the disc";
  }
  const disc::Volume& volume = image.disc().volume;
  text += "\n  volume " + volume.identifier + ", created " + (volume.created.empty() ? "-" : volume.created) +
          ", modified " + (volume.modified.empty() ? "-" : volume.modified);

  std::vector<Checked> files;
  for (const disc::DiscFile& file : image.pictures()) files.push_back({&file, "PHOTO_CD/IMAGES/" + file.name, ""});
  if (image.overview()) files.push_back({image.overview(), "PHOTO_CD/" + image.overview()->name, ""});
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < files.size(); i = next++) files[i].state = checkedState(image, *files[i].file);
  };
  runOnThreads(threads, files.size(), work);
  for (const Checked& c : files) {
    text += "\n  " + c.path + ": " + (c.file == image.overview() ? "the overview, " : "") + c.state;
  }
  return text;
}
