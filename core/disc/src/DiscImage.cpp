#include "disc/DiscImage.h"

#include <map>

#include "CloneCd.h"
#include "CueSheet.h"
#include "Iso9660.h"
#include "Layouts.h"
#include "PhotoCdTree.h"

namespace disc {
namespace {

// A sheet is a few kilobytes; a larger text file is no sheet of a disc.
constexpr uint64_t kMaxSheetBytes = 1u << 20;

// The files an open reads, each opened once however often the layout and the reader ask for
// it: the sources stay here, and each asker reads through a view of its own.
class OpenedOnce final : public Files {
 public:
  explicit OpenedOnce(const Files& files) : files_(files) {}

  pcd::ByteSource& keep(const std::string& path, std::unique_ptr<pcd::ByteSource> file) {
    return *(kept_[path] = std::move(file));
  }
  std::unique_ptr<pcd::ByteSource> open(const std::string& path, std::string& error) const override {
    auto found = kept_.find(path);
    if (found == kept_.end()) {
      std::unique_ptr<pcd::ByteSource> file = files_.open(path, error);
      if (!file) return nullptr;
      found = kept_.emplace(path, std::move(file)).first;
    }
    return std::make_unique<View>(*found->second);
  }

 private:
  class View final : public pcd::ByteSource {
   public:
    explicit View(pcd::ByteSource& file) : file_(file) {}
    uint64_t size() const override { return file_.size(); }
    bool read(uint64_t offset, void* dst, size_t n) override { return file_.read(offset, dst, n); }

   private:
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

}  // namespace

std::string DiscImage::open(const Files& files, const std::string& path, bool& recognised) {
  recognised = false;
  std::string error;
  std::unique_ptr<pcd::ByteSource> file = files.open(path, error);
  if (!file) return error;
  return open(files, path, std::move(file), recognised);
}

std::string DiscImage::open(const Files& system, const std::string& path, std::unique_ptr<pcd::ByteSource> opened,
                            bool& recognised) {
  files_ = &system;
  OpenedOnce files(system);
  pcd::ByteSource* const file = &files.keep(path, std::move(opened));
  recognised = false;
  sessions_.clear();
  pictures_.clear();
  hasOverview_ = false;
  std::string error;
  std::string start(static_cast<size_t>(std::min<uint64_t>(file->size(), 4096)), '\0');
  if (!file->read(0, &start[0], start.size())) return "a read failed";
  const bool sheet = isText(start) && (looksLikeCloneCd(start) || looksLikeCueSheet(start));
  if (sheet) {
    recognised = true;
    if (file->size() > kMaxSheetBytes) return "a sheet larger than any disc's";
    std::string text(static_cast<size_t>(file->size()), '\0');
    if (!file->read(0, &text[0], text.size())) return "a read failed";
    error = looksLikeCloneCd(start) ? layoutFromCloneCd(files, path, text, layout_)
                                    : layoutFromCue(files, path, text, layout_);
  } else {
    error = layoutFromImageFile(files, path, *file, layout_);
    recognised = error.empty();
  }
  if (!error.empty()) return error;
  layout_.opened = path;

  SectorReader reader(files, layout_);
  for (const Track& track : layout_.tracks) {
    if (track.mode == TrackMode::Audio || (!sessions_.empty() && sessions_.back().number == track.session)) continue;
    Session session;
    session.number = track.session;
    session.startLba = track.startLba;
    session.problem = readVolume(reader, track.startLba, session.volume);
    session.hasVolume = session.problem.empty();
    PhotoCdTree tree;
    if (session.hasVolume) {
      session.problem = readPhotoCdTree(reader, session.volume, tree);
      session.pictures = static_cast<uint32_t>(tree.pictures.size());
    }
    if (session.hasVolume) {
      disc_ = sessions_.size();
      pictures_ = tree.pictures;
      hasOverview_ = tree.hasOverview;
      overview_ = tree.overview;
    }
    sessions_.push_back(session);
    if (!reader.error().empty()) return reader.error();
  }
  if (sessions_.empty()) return "holds no data track";
  const Session& last = disc();
  if (!last.hasVolume) return last.problem;
  if (!last.problem.empty()) return last.problem;
  return {};
}

bool DiscImage::holds(const DiscFile& file) const {
  for (const Track& t : layout_.tracks)
    if (t.mode != TrackMode::Audio && file.lba >= t.startLba && file.lba - t.startLba < static_cast<int64_t>(t.sectors))
      return true;
  return false;
}

std::string DiscImage::lacking() const {
  std::vector<std::string> names;
  for (const DiscFile& file : pictures_)
    if (!holds(file)) names.push_back(file.name);
  if (hasOverview_ && !holds(overview_)) names.push_back(overview_.name);
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return names.empty() ? text : text + (names.size() == 1 ? " is " : " are ") + kNotInImage;
}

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

}  // namespace disc
