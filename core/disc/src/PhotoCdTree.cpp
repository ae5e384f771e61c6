/*
 * Finds a Photo CD's pictures by walking one volume from its root folder to PHOTO_CD and on to
 * IMAGES, each looked up by name in the records of the folder before. The walk stops at the first
 * folder that is missing or unreadable and returns the reason. Damaged records alone do not stop
 * it as long as the next folder is found. The overview, which lies beside IMAGES, is looked up
 * last.
 */
#include "PhotoCdTree.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "disc/SectorCodes.h"

#include "Iso9660.h"

namespace disc {
namespace {

constexpr const char* kNoTree = "holds no PHOTO_CD/IMAGES folder";

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The name passed in must be in upper case, since only the entry's name is converted. The pointer
// leads into entries, which must outlive it unchanged.
const DirectoryEntry* entryNamed(const std::vector<DirectoryEntry>& entries, const char* name, bool folder) {
  for (const DirectoryEntry& e : entries)
    if (e.folder == folder && upper(e.name) == name) return &e;
  return nullptr;
}

}  // namespace

std::string readPhotoCdTree(SectorReader& reader, const Volume& volume, PhotoCdTree& tree) {
  tree = PhotoCdTree{};
  std::vector<DirectoryEntry> root, photoCd, images;
  bool whole = true;
  std::string error = readDirectory(reader, volume.rootLba, volume.rootSize, root, whole);
  if (!error.empty()) return "its root folder: " + error;
  const DirectoryEntry* photoCdEntry = entryNamed(root, "PHOTO_CD", true);
  if (!photoCdEntry) return whole ? kNoTree : kNoTree + std::string(" that could be read: its root folder is damaged");
  if (photoCdEntry->lba == volume.rootLba) return "its PHOTO_CD folder is the root folder again";
  error = readDirectory(reader, photoCdEntry->lba, photoCdEntry->size, photoCd, whole);
  // Damage in the root folder is not kept here: it shows only in the reason given when PHOTO_CD is
  // not found.
  tree.damaged = !whole;
  if (!error.empty()) return "its PHOTO_CD folder: " + error;
  const DirectoryEntry* imagesEntry = entryNamed(photoCd, "IMAGES", true);
  if (!imagesEntry) return whole ? kNoTree : kNoTree + std::string(" that could be read: its PHOTO_CD folder is damaged");
  if (imagesEntry->lba == photoCdEntry->lba || imagesEntry->lba == volume.rootLba)
    return "its IMAGES folder contains itself";
  error = readDirectory(reader, imagesEntry->lba, imagesEntry->size, images, whole);
  if (!error.empty()) return "its IMAGES folder: " + error;
  tree.damaged = tree.damaged || !whole;
  for (const DirectoryEntry& e : images) {
    const std::string name = upper(e.name);
    // The length test leaves out a file named just .PCD.
    if (!e.folder && name.size() > 4 && name.compare(name.size() - 4, 4, ".PCD") == 0)
      tree.pictures.push_back(DiscFile{e.name, e.lba, e.size});
  }
  // Names that differ only in letter case keep their order in the directory.
  std::stable_sort(tree.pictures.begin(), tree.pictures.end(),
                   [](const DiscFile& a, const DiscFile& b) { return upper(a.name) < upper(b.name); });
  if (const DirectoryEntry* overview = entryNamed(photoCd, "OVERVIEW.PCD", false)) {
    tree.hasOverview = true;
    tree.overview = DiscFile{overview->name, overview->lba, overview->size};
    // The overview's count of thumbnails, one for each picture of the disc: a 16-bit number,
    // most significant byte first, after its signature.
    uint8_t sector[kUserBytes];
    if (!reader.read(overview->lba, 1, sector, nullptr)) return reader.error();
    // Bytes 0x01 and 0x2C give 1 * 256 + 44 = 300 pictures; without the signature the count stays
    // 0.
    if (std::memcmp(sector, "PCD_OPA", 7) == 0) tree.overviewCount = uint32_t{sector[10]} << 8 | sector[11];
  }
  return {};
}

}  // namespace disc
