/*
 * Lists the pictures of a disc folder or disc image, then opens, checks and turns them on request.
 * Opening closes what was held, then fills pictures_ either with paths, leaving image_ null, or
 * with entries of the image that image_ keeps open; later calls choose their way of reading by
 * image_. The rotations an overview's thumbnails need are gathered from the picture headers at
 * first use and kept until the next close.
 */
#include "Disc.h"

#include <sys/stat.h>

#include "DiscFolderRules.h"
#include "LetterCase.h"
#include "PosixDiscFiles.h"
#include "PosixFolders.h"
#include "Handle.h"
#include "pcd/Info.h"
#include "pcd/ShownText.h"

namespace {

// The name the disc reader knows an image in memory by.
constexpr const char* kMemoryName = "memory";

// An image in memory as the one file the disc reader opens.
class MemoryDiscFiles final : public disc::Files {
 public:
  // Only the pointer is kept, so the caller's bytes must stay valid as long as files may be opened
  // here.
  MemoryDiscFiles(const void* data, size_t size) : data_(data), size_(size) {}
  std::unique_ptr<pcd::ByteSource> open(const std::string& path, std::string& error) const override {
    if (path == kMemoryName) return std::unique_ptr<pcd::ByteSource>(new pcd::MemorySource(data_, size_));
    error = "not in memory";
    return nullptr;
  }
  bool listFolder(const std::string&, std::vector<std::string>&) const override { return false; }

 private:
  const void* data_;
  size_t size_;
};

std::string lastName(const std::string& path) { return path.substr(nameStartOf(path, PosixFolders().pathRules())); }

uint64_t fileSize(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
}

// Compares device and inode, so two spellings of a path or a link still match; a file that cannot
// be looked up matches nothing.
bool sameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace

// Gives up only the disc's share of the image: pictures opened from it hold their own and stay
// readable.
void photocd_disc::close() {
  image_.reset();
  pictures_.clear();
  warning_.clear();
  turns_.clear();
  turnsRead_ = false;
}

int photocd_disc::openPath(const std::string& path) {
  close();
  if (PosixFolders().isFolder(path)) return openFolder(path);
  // The file opened to tell why it is unreadable is the one the image reads its tree from.
  std::unique_ptr<photocd::PathFile> file(new photocd::PathFile);
  if (file->open(path) != pcd::Error::Ok) return fail(PHOTOCD_ERROR_UNREADABLE, path + ": " + file->unreadable());
  return openImage(std::unique_ptr<disc::Files>(new PosixDiscFiles), path, path + ": ", std::move(file));
}

int photocd_disc::openMemory(const void* data, size_t size) {
  close();
  // Two sources over the same bytes: this one is the image itself, the other answers when the disc
  // reader opens it by name.
  return openImage(std::unique_ptr<disc::Files>(new MemoryDiscFiles(data, size)), kMemoryName, "",
                   std::unique_ptr<pcd::ByteSource>(new pcd::MemorySource(data, size)));
}

int photocd_disc::openFolder(const std::string& path) {
  const DiscFolder folder = readDiscFolder(PosixFolders(), path);
  // An overview alone does not make a folder a disc.
  if (folder.pacs.empty()) return fail(PHOTOCD_ERROR_NOT_DISC, path + ": " + kNoImagePac);
  for (const std::string& file : filesOf(folder)) {
    Picture picture;
    picture.name = lastName(file);
    picture.overview = file == folder.overview;
    picture.size = fileSize(file);
    picture.path = file;
    pictures_.push_back(picture);
  }
  return succeed();
}

int photocd_disc::openImage(std::unique_ptr<disc::Files> files, const std::string& path, const std::string& named,
                            std::unique_ptr<pcd::ByteSource> file) {
  std::shared_ptr<photocd::OpenDiscImage> opened = std::make_shared<photocd::OpenDiscImage>();
  // The image reads through files, so both live in one object, where files is declared first and
  // so destroyed last.
  opened->files = std::move(files);
  bool recognised = false;
  const std::string error = opened->image.open(*opened->files, path, std::move(file), recognised);
  // An unrecognised file is no disc at all; a recognised one with an error is a bad disc. Both
  // return before the list or image_ is touched.
  if (!recognised) return fail(PHOTOCD_ERROR_NOT_DISC, named + (error.empty() ? "not a disc image" : error));
  if (!error.empty()) return fail(PHOTOCD_ERROR_BAD_DISC, named + error);
  const disc::DiscImage& image = opened->image;
  for (const disc::DiscFile* file : image.heldFiles()) {
    Picture picture;
    picture.name = file->name;
    picture.overview = file == image.overview();
    picture.size = file->size;
    picture.file = *file;
    pictures_.push_back(picture);
  }
  for (const std::vector<std::string>& sentences : {image.notes(), image.losses()})
    for (const std::string& sentence : sentences) warning_ += (warning_.empty() ? "" : "; ") + sentence;
  warning_ = pcd::shownText(warning_);
  image_ = std::move(opened);
  return succeed();
}

int photocd_disc::noPicture(uint32_t index) {
  return fail(PHOTOCD_ERROR_NO_PICTURE, "picture " + std::to_string(index) + " of " + std::to_string(count()));
}

// The name handed out points into pictures_, so it lasts until the disc is closed or opened again.
int photocd_disc::getPicture(uint32_t index, photocd_picture& picture) {
  if (index >= count()) return noPicture(index);
  const Picture& listed = pictures_[index];
  picture = photocd_picture{listed.name.c_str(), listed.size, listed.overview ? 1 : 0};
  return succeed();
}

int photocd_disc::checkPicture(uint32_t index, photocd_damage& damage) {
  if (index >= count()) return noPicture(index);
  Picture& listed = pictures_[index];
  // Sectors are read to the end once and the counts kept; a failed read leaves checked false, so
  // the next call tries again. A folder's pictures report zero damage.
  if (image_ && !listed.checked) {
    photocd::DiscPictureFile file(image_, listed.file);
    if (!file.sectors().readRest()) return fail(PHOTOCD_ERROR_UNREADABLE, listed.name + ": " + file.unreadable());
    const disc::Damage& found = file.sectors().damage();
    listed.damage = photocd_damage{found.mended, found.lost, found.form2};
    listed.checked = true;
  }
  damage = listed.damage;
  return succeed();
}

const std::vector<uint8_t>& photocd_disc::thumbnailTurns() {
  if (turnsRead_) return turns_;
  for (const Picture& listed : pictures_) {
    const uint32_t number = listed.overview ? 0 : pictureNumber(listed.name);
    if (number == 0) continue;
    pcd::PacInfo info;
    photocd::PathFile path;
    std::unique_ptr<pcd::ByteSource> file;
    if (image_) {
      file.reset(new photocd::DiscPictureFile(image_, listed.file));
    } else if (path.open(listed.path) != pcd::Error::Ok) {
      continue;
    }
    if (pcd::readInfo(file ? *file : path, info) != pcd::Error::Ok) continue;
    // Picture numbers start at 1: with only pictures 1 and 4 the list grows to four entries, the
    // rotations at 0 and 3 and zeros between.
    if (turns_.size() < number) turns_.resize(number, 0);
    turns_[number - 1] = info.rotation;
  }
  turnsRead_ = true;
  return turns_;
}

void photocd_disc::turnOverviewAt(const std::string& path, photocd_image& image) {
  for (const Picture& listed : pictures_) {
    if (listed.overview && !listed.path.empty() && sameFile(listed.path, path)) {
      image.turnThumbnails(thumbnailTurns());
      return;
    }
  }
}

int photocd_disc::openPicture(const char* name, photocd_image& image) {
  for (const Picture& listed : pictures_) {
    if (!sameLetters(listed.name.c_str(), name)) continue;
    const int status = image_ ? image.openFile(std::unique_ptr<photocd::HandleFile>(
                                    new photocd::DiscPictureFile(image_, listed.file)))
                              : image.openPath(listed.path.c_str());
    if (status != PHOTOCD_OK) return fail(status, image.message());
    // Only after the open, since opening clears the turns the image held.
    if (listed.overview) image.turnThumbnails(thumbnailTurns());
    return succeed();
  }
  // The image is closed so that it does not go on showing an earlier picture, and both handles
  // carry the reason.
  image.close();
  const std::string words = std::string("no picture named ") + name + " on the disc";
  image.fail(PHOTOCD_ERROR_NO_PICTURE, words);
  return fail(PHOTOCD_ERROR_NO_PICTURE, words);
}
