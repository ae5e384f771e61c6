/*
 * Finds the image pacs and the overview of a Photo CD from whichever folder the user names: the
 * disc's root, its PHOTO_CD folder, its IMAGES folder or a plain folder of pacs. All access goes
 * through FolderListing, which also supplies the path separators, so the rules themselves touch no
 * file system. Names match in any letter case, and listings are sorted before use, so the result
 * does not hang on the order in which a system lists them.
 */
#include "DiscFolderRules.h"

#include <algorithm>

#include "LetterCase.h"

namespace {

// Only A to Z change; other bytes, such as those of UTF-8 letters, stay as they are.
std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// Name order as a person reads it: letter case aside.
void sortByName(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = lowerCase(a), lb = lowerCase(b);
    // Names that differ only in case fall back to byte order, so "IMAGES" comes before "images"
    // and entryNamed picks the same one each time.
    return la != lb ? la < lb : a < b;
  });
}

std::string joined(const std::string& folder, const std::string& name, const PathRules& rules) {
  if (!folder.empty() && std::string(rules.separators).find(folder.back()) != std::string::npos) return folder + name;
  return folder + rules.separator + name;
}

// The folder's entry of that name in any letter case, or "".
std::string entryNamed(const FolderListing& folders, const std::string& folder, const char* entry) {
  std::vector<std::string> names;
  if (!folders.listFolder(folder, names)) return "";
  sortByName(names);
  for (const std::string& name : names) {
    if (sameLetters(name.c_str(), entry)) return joined(folder, name, folders.pathRules());
  }
  return "";
}

// The image pacs of an IMAGES folder, in name order.
std::vector<std::string> imagePacsIn(const FolderListing& folders, const std::string& images) {
  std::vector<std::string> names, pacs;
  if (!folders.listFolder(images, names)) return pacs;
  sortByName(names);
  for (const std::string& name : names) {
    const std::string path = joined(images, name, folders.pathRules());
    // The length test leaves out a file called just ".pcd".
    if (name.size() > 4 && endsWithIgnoringCase(name, ".pcd") && !folders.isFolder(path))
      pacs.push_back(path);
  }
  return pacs;
}

}  // namespace

std::vector<std::string> filesOf(const DiscFolder& disc) {
  std::vector<std::string> files = disc.pacs;
  if (!disc.overview.empty()) files.push_back(disc.overview);
  return files;
}

DiscFolder readDiscFolder(const FolderListing& folders, std::string folder) {
  // "IMAGES/" is the IMAGES folder too.
  const std::string separators = folders.pathRules().separators;
  while (folder.size() > 1 && separators.find(folder.back()) != std::string::npos) folder.pop_back();
  std::string photoCd = entryNamed(folders, folder, "photo_cd");
  std::string images = photoCd.empty() ? "" : entryNamed(folders, photoCd, "images");
  if (images.empty()) {  // the PHOTO_CD folder itself?
    images = entryNamed(folders, folder, "images");
    if (!images.empty()) photoCd = folder;
  }
  DiscFolder disc;
  // Without an IMAGES folder the given folder itself is searched, which serves both a plain folder
  // and IMAGES given directly.
  disc.pacs = imagePacsIn(folders, images.empty() ? folder : images);
  const size_t name = nameStartOf(folder, folders.pathRules());
  if (images.empty() && name > 0 && sameLetters(folder.c_str() + name, "images")) {
    photoCd = folder.substr(0, name - 1);  // a disc's IMAGES folder: its overview is beside it
  }
  // The disc's root: the folder, or above the PHOTO_CD or IMAGES folder given.
  const auto parentOf = [&](const std::string& path) {
    const size_t start = nameStartOf(path, folders.pathRules());
    return start > 1 ? path.substr(0, start - 1) : path;
  };
  // In order: PHOTO_CD was given, so the root is above it; IMAGES was given, so the root is above
  // the PHOTO_CD found beside it; otherwise the folder is the root. Given "/disc/PHOTO_CD/IMAGES",
  // photoCd is "/disc/PHOTO_CD" and the root "/disc".
  disc.root = photoCd == folder ? parentOf(folder) : !photoCd.empty() && images.empty() ? parentOf(photoCd) : folder;
  if (!disc.pacs.empty() && !photoCd.empty()) {
    const std::string overview = entryNamed(folders, photoCd, "overview.pcd");
    if (!overview.empty() && !folders.isFolder(overview)) disc.overview = overview;
  }
  return disc;
}

// Reads the digits just before the last dot, or at the end of a name without one: "IMG0012.PCD"
// gives 12. No digits, or a number above 65535, gives 0.
uint32_t pictureNumber(const std::string& name) {
  const size_t end = std::min(name.find_last_of('.'), name.size());
  size_t start = end;
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
  uint32_t number = 0;
  for (size_t i = start; i < end; ++i) {
    number = number * 10 + static_cast<uint32_t>(name[i] - '0');
    // Checked after each digit, so the next multiplication by ten cannot overflow however long the
    // row of digits.
    if (number > 0xFFFF) return 0;
  }
  return number;
}
