/*
 * Describes an opened disc image as one text: its tracks, sessions, volume, notes and losses
 * first, then the state of each picture and of the overview. A file's state comes from two checks
 * in turn: all its bytes are read so that damaged sectors are known, then the decoder goes through
 * its rows. Worker threads share out the files, and the states are added in list order once all
 * have ended. Each line after the first starts with a line end and two blanks, which the JSON
 * report in Info.cpp counts on when it cuts the text up.
 */
#include "DiscInfo.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "DiscImages.h"
#include "pcd/Image.h"
#include "pcd/Reasons.h"

namespace {

// One file to check. The worker that takes the entry fills in state; file is also compared by
// address with image.overview() to tell the overview from the pictures.
struct Checked {
  const disc::DiscFile* file;
  std::string path;  // on the disc
  std::string state;
};

// Rows decoded at a time to find a picture's damage.
constexpr uint32_t kStripRows = 64;

// What the decoder finds of the file at its highest level: the reason it cannot be opened,
// the warnings of its damage, or that it decodes whole.
std::string decodedState(disc::FileSource& source, bool overview) {
  pcd::Image decoded;
  const pcd::Error opened = decoded.open(source, pcd::Level::SixteenBase);
  if (opened != pcd::Error::Ok) {
    return "the decoder cannot open it: " +
           pcd::openFailureReason(opened, source.size(), overview, pcd::Level::SixteenBase,
                                  "unreadable: " + source.error());
  }
  std::vector<uint8_t> rows(size_t{decoded.width()} * 3 * kStripRows);
  for (uint32_t top = 0; top < decoded.height(); top += kStripRows) {
    const uint32_t bottom = std::min(decoded.height(), top + kStripRows);
    const pcd::Rect rect{static_cast<int16_t>(top), 0, static_cast<int16_t>(bottom),
                         static_cast<int16_t>(decoded.width() - 1)};
    const pcd::Error read = decoded.read(rect, rows.data(), size_t{decoded.width()} * 3);
    if (read != pcd::Error::Ok) return "the decoder cannot read it: " + pcd::readFailureReason(read, source.error());
  }
  // Asked only after the last strip, since damage within the rows shows up as they are decoded.
  const std::string warnings = pcd::imageWarnings(decoded);
  return warnings.empty() ? "the decoder finds it whole" : "the decoder finds " + warnings;
}

std::string checkedState(const disc::DiscImage& image, const disc::DiscFile& file, bool overview) {
  if (!image.holds(file)) return disc::kNotInImage;
  const std::unique_ptr<disc::FileSource> source = image.openFile(file);
  // The whole file is read before damage() is asked, so that the count covers every sector of it
  // and not just those the decoder happens to want.
  if (!source->readRest()) return "cannot be read: " + source->error();
  const disc::Damage& d = source->damage();
  const std::string size = std::to_string(file.size) + " bytes at LBA " + std::to_string(file.lba);
  // A 2048-byte sector keeps no EDC: only the decoder can tell what is damaged.
  const bool checked = std::any_of(image.layout().tracks.begin(), image.layout().tracks.end(), [&](const disc::Track& t) {
    // Looks for the track that holds the file's first sector: one of 500 sectors from LBA 1000
    // covers 1000 to 1499. If that track has 2048-byte sectors, no track matches and checked stays
    // false.
    return t.layout != disc::SectorLayout::User2048 && file.lba >= t.startLba &&
           file.lba - t.startLba < static_cast<int64_t>(t.sectors);
  });
  const std::string sectors = d.any() ? disc::damageText(d)
                              : checked ? "its sectors whole"
                                        : "its sectors cannot be checked (2048-byte sectors keep no EDC)";
  return size + ", " + sectors + "; " + decodedState(*source, overview);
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
    // Compared by address, so disc() must return an element of sessions() itself and not a copy.
    if (&s == &image.disc()) text += ": the disc";
  }
  const disc::Volume& volume = image.disc().volume;
  text += "\n  volume " + volume.identifier + ", created " + (volume.created.empty() ? "-" : volume.created) +
          ", modified " + (volume.modified.empty() ? "-" : volume.modified);
  for (const std::string& note : image.notes()) text += "\n  note: " + note;
  for (const std::string& loss : image.losses()) text += "\n  lost: " + loss;

  std::vector<Checked> files;
  for (const disc::DiscFile& file : image.pictures()) files.push_back({&file, "PHOTO_CD/IMAGES/" + file.name, ""});
  if (image.overview()) files.push_back({image.overview(), "PHOTO_CD/" + image.overview()->name, ""});
  // Each next++ hands out an index once, so no two workers write the same entry. The vector must
  // not grow while they run, as that would move the entries under them.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < files.size(); i = next++)
      files[i].state = checkedState(image, *files[i].file, files[i].file == image.overview());
  };
  std::vector<std::thread> workers;
  // No more workers than files: 8 threads for 3 files start 3, and threads 0 counts as 1.
  for (size_t i = 0; i < std::min<size_t>(std::max(threads, 1u), files.size()); ++i) workers.emplace_back(work);
  // The states may be read only after every worker has been joined.
  for (std::thread& worker : workers) worker.join();
  for (const Checked& c : files) {
    text += "\n  " + c.path + ": " + (c.file == image.overview() ? "the overview, " : "") + c.state;
  }
  return text;
}
