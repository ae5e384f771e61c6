/*
 * Opens a disc image, from a sheet or from the image file itself, and finds the pictures on it.
 * The opened file gives a layout of tracks; the first data track of each session is then searched
 * for a volume and its Photo CD tree, and the last session with a volume supplies the pictures and
 * the overview. The other methods answer from that state, so open comes first: they tell which
 * files the image holds, which it lacks, and which numbers the tree does not list. The Files given
 * to open must outlive the files opened later, which read through it again.
 */
#include "disc/DiscImage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>

#include "CloneCd.h"
#include "CueSheet.h"
#include "Iso9660.h"
#include "Layouts.h"
#include "OtherFiles.h"
#include "PhotoCdTree.h"

namespace disc {
namespace {

// A sheet is a few kilobytes; a larger text file is no sheet of a disc.
constexpr uint64_t kMaxSheetBytes = 1u << 20;

// An overview's header and each thumbnail's bytes.
constexpr uint32_t kOverviewHeader = 10240;
constexpr uint32_t kThumbnail = 36864;
constexpr uint32_t kLastPicture = 9999;

// The files an open reads, each opened once however often the layout and the reader ask for
// it: the sources stay here, and each asker reads through a view of its own.
class OpenedOnce final : public Files {
 public:
  explicit OpenedOnce(const Files& files) : files_(files) {}

  // Puts in the file the caller already has, so that a layout asking for the same path gets a view
  // of it and not a second opening.
  pcd::ByteSource& keep(const std::string& path, std::unique_ptr<pcd::ByteSource> file) {
    return *(kept_[path] = std::move(file));
  }
  // The key is the path as spelled, so two spellings of one file are opened twice. A failure is
  // not kept and is tried again at the next call. The map is mutable because this method is const.
  std::unique_ptr<pcd::ByteSource> open(const std::string& path, std::string& error) const override {
    auto found = kept_.find(path);
    if (found == kept_.end()) {
      std::unique_ptr<pcd::ByteSource> file = files_.open(path, error);
      if (!file) return nullptr;
      found = kept_.emplace(path, std::move(file)).first;
    }
    return std::make_unique<View>(*found->second);
  }
  bool listFolder(const std::string& folder, std::vector<std::string>& names) const override {
    return files_.listFolder(folder, names);
  }

 private:
  class View final : public pcd::ByteSource {
   public:
    explicit View(pcd::ByteSource& file) : file_(file) {}
    uint64_t size() const override { return file_.size(); }
    bool read(uint64_t offset, void* dst, size_t n) override { return file_.read(offset, dst, n); }

   private:
    // Not owned: the source belongs to the map, whose later insertions do not move it, and a view
    // must not outlive the OpenedOnce.
    pcd::ByteSource& file_;
  };

  const Files& files_;
  mutable std::map<std::string, std::unique_ptr<pcd::ByteSource>> kept_;
};

bool isText(const std::string& bytes) {
  for (char c : bytes)
    if (c == 0) return false;
  return true;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// 12 for IMG0012.PCD in any letter case; 0 for a name not so numbered.
uint32_t pictureNumber(const std::string& name) {
  const std::string u = upper(name);
  // Eleven characters: IMG, four digits at 3 to 6, and .PCD from 7. IMG0000.PCD gives 0 as well
  // and so counts as not numbered.
  if (u.size() != 11 || u.compare(0, 3, "IMG") != 0 || u.compare(7, 4, ".PCD") != 0) return 0;
  uint32_t number = 0;
  for (size_t i = 3; i < 7; ++i) {
    if (u[i] < '0' || u[i] > '9') return 0;
    number = number * 10 + static_cast<uint32_t>(u[i] - '0');
  }
  return number;
}

std::string pictureName(uint32_t number) {
  char name[24];
  std::snprintf(name, sizeof name, "IMG%04u.PCD", static_cast<unsigned>(number));
  return name;
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return text;
}

}  // namespace

std::string DiscImage::open(const Files& files, const std::string& path, bool& recognised) {
  recognised = false;
  std::string error;
  std::unique_ptr<pcd::ByteSource> file = files.open(path, error);
  // Nothing is reset yet on this path, so a failed opening leaves what an earlier open found.
  if (!file) return error;
  return open(files, path, std::move(file), recognised);
}

std::string DiscImage::open(const Files& system, const std::string& path, std::unique_ptr<pcd::ByteSource> opened,
                            bool& recognised) {
  // Keeps the caller's Files and not the local one below, which ends with this call while openFile
  // needs it later.
  files_ = &system;
  OpenedOnce files(system);
  pcd::ByteSource* const file = &files.keep(path, std::move(opened));
  recognised = false;
  sessions_.clear();
  disc_ = 0;
  pictures_.clear();
  hasOverview_ = false;
  overviewCount_ = 0;
  treeDamaged_ = false;
  std::string error;
  std::string start(static_cast<size_t>(std::min<uint64_t>(file->size(), 4096)), '\0');
  if (!file->read(0, &start[0], start.size())) return "a read failed";
  // One zero byte in the first 4096 rules out a sheet, which keeps binary images away from the
  // sheet parsers.
  const bool sheet = isText(start) && (looksLikeCloneCd(start) || looksLikeCueSheet(start));
  if (sheet) {
    // Set before anything can fail, so the caller learns that the file is a sheet even when an
    // error follows.
    recognised = true;
    if (file->size() > kMaxSheetBytes) return "a sheet larger than any disc's";
    std::string text(static_cast<size_t>(file->size()), '\0');
    if (!file->read(0, &text[0], text.size())) return "a read failed";
    error = looksLikeCloneCd(start) ? layoutFromCloneCd(files, path, text, layout_)
                                    : layoutFromCue(files, path, text, layout_);
  } else {
    error = layoutFromImageFile(files, path, *file, layout_);
    recognised = error.empty();
    if (!recognised) {
      // An empty file is named, but left to the callers to take for what its name says.
      const std::string other = otherFileReason(*file, start);
      if (!other.empty()) {
        recognised = file->size() != 0;
        return other;
      }
    }
  }
  if (!error.empty()) return error;
  layout_.opened = path;

  SectorReader reader(files, layout_);
  for (const Track& track : layout_.tracks) {
    // Passes over audio, and over data tracks of a session that already has its entry. Only the
    // newest entry is compared, so the tracks of a session must stand together in the layout.
    if (track.mode == TrackMode::Audio || (!sessions_.empty() && sessions_.back().number == track.session)) continue;
    Session session;
    session.number = track.session;
    session.startLba = track.startLba;
    session.problem = readVolume(reader, track.startLba, session.volume);
    session.hasVolume = session.problem.empty();
    // The descriptors are looked for from sector 16 of the session, so a track of 16 sectors or
    // fewer ends before them; its length is added to explain the problem.
    if (!session.hasVolume && track.sectors <= 16)
      session.problem += ": its track holds " + std::to_string(track.sectors) + " sectors";
    PhotoCdTree tree;
    if (session.hasVolume) {
      session.problem = readPhotoCdTree(reader, session.volume, tree);
      session.pictures = static_cast<uint32_t>(tree.pictures.size());
    }
    if (session.hasVolume) {
      // The index this session gets when it is pushed below. Later sessions overwrite earlier
      // ones: with volumes in the first two of three sessions, disc_ ends as 1. A volume whose
      // tree has a problem still takes the place, and that problem is returned at the end.
      disc_ = sessions_.size();
      pictures_ = tree.pictures;
      hasOverview_ = tree.hasOverview;
      overview_ = tree.overview;
      // A damaged overview may count more thumbnails than it has room for.
      const uint32_t room = tree.overview.size > kOverviewHeader ? (tree.overview.size - kOverviewHeader) / kThumbnail : 0;
      // An overview of 120832 bytes has room for (120832 - 10240) / 36864 = 3 thumbnails, so a
      // count of 100 becomes 3. Otherwise unfound would report pictures missing that a damaged
      // count made up.
      overviewCount_ = std::min(tree.overviewCount, room);
      treeDamaged_ = tree.damaged;
    }
    sessions_.push_back(session);
    // The session is already in the list with its problem, but a reader's error ends the search
    // for further ones.
    if (!reader.error().empty()) return reader.error();
  }
  if (sessions_.empty()) return "holds no data track";
  const Session& last = disc();
  if (!last.hasVolume) return last.problem;
  if (!last.problem.empty()) return last.problem;
  return {};
}

bool DiscImage::holds(const DiscFile& file) const {
  // Its first sector whole: a picture cut off within it holds no byte worth decoding.
  for (const Track& t : layout_.tracks) {
    // A track cut short ends in a partial sector, which does not count: one of 100 sectors from
    // LBA 0 holds a file at 98 but not one at 99. Only the file's start is tested; its later
    // sectors may lie past the end.
    const int64_t whole = static_cast<int64_t>(t.sectors) - (t.cutShort ? 1 : 0);
    if (t.mode != TrackMode::Audio && file.lba >= t.startLba && file.lba - t.startLba < whole) return true;
  }
  return false;
}

std::string DiscImage::lacking() const {
  std::vector<std::string> names;
  for (const DiscFile& file : pictures_)
    if (!holds(file)) names.push_back(file.name);
  if (hasOverview_ && !holds(overview_)) names.push_back(overview_.name);
  return names.empty() ? "" : listed(names) + (names.size() == 1 ? " is " : " are ") + kNotInImage;
}

// Names the numbers the tree does not list, unlike lacking, which names listed files outside the
// image. With pictures 1 and 3 and an overview of 5 thumbnails, it gives IMG0002.PCD and
// IMG0004.PCD to IMG0005.PCD.
std::string DiscImage::unfound() const {
  std::set<uint32_t> numbers;
  uint32_t highest = 0;
  for (const DiscFile& file : pictures_) {
    const uint32_t number = pictureNumber(file.name);
    if (number == 0) continue;
    numbers.insert(number);
    highest = std::max(highest, number);
  }
  // Four digits number the pictures.
  const uint32_t counted = std::min<uint32_t>(std::max(highest, overviewCount_), kLastPicture);
  // Runs of numbers not listed: "IMG0002.PCD", "IMG0004.PCD to IMG0009.PCD".
  std::vector<std::string> runs;
  uint32_t missing = 0;
  for (uint32_t n = 1; n <= counted; ++n) {
    if (numbers.count(n)) continue;
    uint32_t last = n;
    while (last < counted && !numbers.count(last + 1)) ++last;
    runs.push_back(pictureName(n) + (last > n ? " to " + pictureName(last) : ""));
    missing += last - n + 1;
    // The loop's step then goes to the number after the run, which is either listed or past the
    // count.
    n = last;
  }
  if (runs.empty()) return {};
  // The count came from the larger of the overview's and the highest name, so the text cites the
  // one that set it, and the overview when both agree.
  const std::string count = overviewCount_ == counted
                                ? "the overview has " + std::to_string(counted) + " thumbnails"
                                : "the pictures are numbered up to " + pictureName(counted);
  return listed(runs) + (missing == 1 ? " is" : " are") + " missing from the disc's tree" +
         (treeDamaged_ ? ", whose folder is damaged" : "") + ": " + count;
}

std::vector<std::string> DiscImage::losses() const {
  std::vector<std::string> all = layout_.losses;
  for (const std::string& loss : {lacking(), unfound()})
    if (!loss.empty()) all.push_back(loss);
  return all;
}

// The pointers lead into this object's own members, so another open makes them invalid. The
// overview comes last.
std::vector<const DiscFile*> DiscImage::heldFiles() const {
  std::vector<const DiscFile*> files;
  for (const DiscFile& file : pictures_)
    if (holds(file)) files.push_back(&file);
  if (hasOverview_ && holds(overview_)) files.push_back(&overview_);
  return files;
}

std::unique_ptr<FileSource> DiscImage::openFile(const DiscFile& file) const {
  return std::make_unique<FileSource>(*files_, layout_, file);
}

bool namedAsDiscImage(const std::string& path) {
  const size_t dot = path.find_last_of('.'), slash = path.find_last_of("/\\");
  // A dot before the last separator belongs to a folder, so disc.iso/readme has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  static const char* const extensions[] = {".BIN", ".CCD", ".CUE", ".IMG", ".ISO", ".MDF", ".NRG", ".TOC"};
  const std::string extension = upper(path.substr(dot));
  return std::any_of(std::begin(extensions), std::end(extensions), [&](const char* e) { return extension == e; });
}

}  // namespace disc
