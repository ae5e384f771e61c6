#include "PhotoCdTree.h"

#include <algorithm>
#include <cctype>

#include "Iso9660.h"

namespace disc {
namespace {

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

const DirectoryEntry* entryNamed(const std::vector<DirectoryEntry>& entries, const char* name, bool folder) {
  for (const DirectoryEntry& e : entries)
    if (e.folder == folder && upper(e.name) == name) return &e;
  return nullptr;
}

}  // namespace

std::string readPhotoCdTree(SectorReader& reader, const Volume& volume, PhotoCdTree& tree) {
  tree = PhotoCdTree{};
  std::vector<DirectoryEntry> root, photoCd, images;
  std::string error = readDirectory(reader, volume.rootLba, volume.rootSize, root);
  if (!error.empty()) return "its root folder: " + error;
  const DirectoryEntry* photoCdEntry = entryNamed(root, "PHOTO_CD", true);
  if (!photoCdEntry) return "holds no PHOTO_CD/IMAGES folder";
  if (photoCdEntry->lba == volume.rootLba) return "its PHOTO_CD folder is the root folder again";
  error = readDirectory(reader, photoCdEntry->lba, photoCdEntry->size, photoCd);
  if (!error.empty()) return "its PHOTO_CD folder: " + error;
  const DirectoryEntry* imagesEntry = entryNamed(photoCd, "IMAGES", true);
  if (!imagesEntry) return "holds no PHOTO_CD/IMAGES folder";
  if (imagesEntry->lba == photoCdEntry->lba || imagesEntry->lba == volume.rootLba)
    return "its IMAGES folder contains itself";
  error = readDirectory(reader, imagesEntry->lba, imagesEntry->size, images);
  if (!error.empty()) return "its IMAGES folder: " + error;
  for (const DirectoryEntry& e : images) {
    const std::string name = upper(e.name);
    if (!e.folder && name.size() > 4 && name.compare(name.size() - 4, 4, ".PCD") == 0)
      tree.pictures.push_back(DiscFile{e.name, e.lba, e.size});
  }
  std::stable_sort(tree.pictures.begin(), tree.pictures.end(),
                   [](const DiscFile& a, const DiscFile& b) { return upper(a.name) < upper(b.name); });
  if (const DirectoryEntry* overview = entryNamed(photoCd, "OVERVIEW.PCD", false)) {
    tree.hasOverview = true;
    tree.overview = DiscFile{overview->name, overview->lba, overview->size};
  }
  return {};
}

}  // namespace disc
