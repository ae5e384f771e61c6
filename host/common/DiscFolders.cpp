#include "DiscFolders.h"

#include <algorithm>

#include "OutputFormat.h"

namespace {

// Changes A to Z only, whatever the locale; other bytes, such as those of accented letters, stay
// as they are.
std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// Name order as a person reads it: letter case aside.
void sortByName(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = lowerCase(a), lb = lowerCase(b);
    // Names that differ only in case fall back to byte order, since std::sort promises no order
    // for equal elements: "A.pcd" comes before "a.pcd".
    return la != lb ? la < lb : a < b;
  });
}

std::string joined(const std::string& folder, const std::string& name, const PathRules& rules) {
  // A folder that already ends in a separator gets no second one: "/" and "photo_cd" give
  // "/photo_cd".
  if (!folder.empty() && std::string(rules.separators).find(folder.back()) != std::string::npos) return folder + name;
  return folder + rules.separator + name;
}

// The folder's entry of that name in any letter case, or "".
std::string entryNamed(const Platform& platform, const std::string& folder, const char* entry) {
  std::vector<std::string> names;
  if (!platform.listFolder(folder, names)) return "";
  // Where a file system holds both "IMAGES" and "images", sorting makes the choice the same on
  // each run: the upper-case one.
  sortByName(names);
  for (const std::string& name : names) {
    if (sameLetters(name.c_str(), entry)) return joined(folder, name, platform.pathRules());
  }
  return "";
}

// The image pacs of an IMAGES folder, in name order.
std::vector<std::string> imagePacsIn(const Platform& platform, const std::string& images) {
  std::vector<std::string> names, pacs;
  if (!platform.listFolder(images, names)) return pacs;
  sortByName(names);
  for (const std::string& name : names) {
    const std::string path = joined(images, name, platform.pathRules());
    // The size test leaves out a file named just ".pcd", and the last test a folder whose name
    // ends that way.
    if (name.size() > 4 && endsWithIgnoringCase(name, ".pcd") && !platform.isFolder(path))
      pacs.push_back(path);
  }
  return pacs;
}

// A disc folder's image pacs and overview; any other folder's image pacs. root: the folder
// that holds PHOTO_CD, else the folder.
std::vector<std::string> discFiles(const Platform& platform, std::string folder, std::string& root) {
  // "IMAGES/" is the IMAGES folder too.
  const std::string separators = platform.pathRules().separators;
  while (folder.size() > 1 && separators.find(folder.back()) != std::string::npos) folder.pop_back();
  std::string photoCd = entryNamed(platform, folder, "photo_cd");
  std::string images = photoCd.empty() ? "" : entryNamed(platform, photoCd, "images");
  if (images.empty()) {  // the PHOTO_CD folder itself?
    images = entryNamed(platform, folder, "images");
    if (!images.empty()) photoCd = folder;
  }
  std::vector<std::string> files = images.empty() ? imagePacsIn(platform, folder) : imagePacsIn(platform, images);
  const size_t name = nameStartOf(folder, platform.pathRules());
  if (images.empty() && name > 0 && sameLetters(folder.c_str() + name, "images")) {
    photoCd = folder.substr(0, name - 1);  // a disc's IMAGES folder: its overview is beside it
  }
  // The disc's root: the folder, or above the PHOTO_CD or IMAGES folder given.
  const auto parentOf = [&](const std::string& path) {
    const size_t start = nameStartOf(path, platform.pathRules());
    return start > 1 ? path.substr(0, start - 1) : path;
  };
  root = photoCd == folder ? parentOf(folder) : !photoCd.empty() && images.empty() ? parentOf(photoCd) : folder;
  if (!files.empty() && !photoCd.empty()) {
    const std::string overview = entryNamed(platform, photoCd, "overview.pcd");
    if (!overview.empty() && !platform.isFolder(overview)) files.push_back(overview);
  }
  return files;
}

}  // namespace

std::string expandDiscFolders(const Platform& platform, std::vector<std::string>& inputs,
                              std::map<std::string, std::string>& discOf) {
  std::vector<std::string> expanded;
  for (const std::string& input : inputs) {
    if (!platform.isFolder(input)) {
      expanded.push_back(input);
      continue;
    }
    std::string root;
    const std::vector<std::string> files = discFiles(platform, input, root);
    if (files.empty()) return input + ": a folder that holds no image pac";
    const std::string name = root.substr(nameStartOf(root, platform.pathRules()));
    for (const std::string& file : files) {
      expanded.push_back(file);
      discOf[file] = name.empty() || name == "." || name == ".." ? "disc" : name;
    }
  }
  inputs = std::move(expanded);
  return {};
}
