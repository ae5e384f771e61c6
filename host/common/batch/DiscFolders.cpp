#include "DiscFolders.h"

#include <algorithm>

#include "OutputFormat.h"
#include "PacHeader.h"

namespace {

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// Name order as a person reads it: letter case aside.
void sortByName(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = lowerCase(a), lb = lowerCase(b);
    return la != lb ? la < lb : a < b;
  });
}

std::string joined(const std::string& folder, const std::string& name, const PathRules& rules) {
  if (!folder.empty() && std::string(rules.separators).find(folder.back()) != std::string::npos) return folder + name;
  return folder + rules.separator + name;
}

// The folder's entry of that name in any letter case, or "".
std::string entryNamed(const Files& files, const std::string& folder, const char* entry) {
  std::vector<std::string> names;
  if (!files.listFolder(folder, names)) return "";
  sortByName(names);
  for (const std::string& name : names) {
    if (sameLetters(name.c_str(), entry)) return joined(folder, name, files.pathRules());
  }
  return "";
}

// The image pacs of an IMAGES folder, in name order.
std::vector<std::string> imagePacsIn(const Files& files, const std::string& images) {
  std::vector<std::string> names, pacs;
  if (!files.listFolder(images, names)) return pacs;
  sortByName(names);
  for (const std::string& name : names) {
    const std::string path = joined(images, name, files.pathRules());
    if (name.size() > 4 && endsWithIgnoringCase(name, ".pcd") && !files.isFolder(path))
      pacs.push_back(path);
  }
  return pacs;
}

// A disc folder's image pacs and, last, its overview; any other folder's image pacs. root: the
// folder that holds PHOTO_CD, else the folder.
std::vector<std::string> discFiles(const Files& files, std::string folder, std::string& root, bool& withOverview) {
  withOverview = false;
  // "IMAGES/" is the IMAGES folder too.
  const std::string separators = files.pathRules().separators;
  while (folder.size() > 1 && separators.find(folder.back()) != std::string::npos) folder.pop_back();
  std::string photoCd = entryNamed(files, folder, "photo_cd");
  std::string images = photoCd.empty() ? "" : entryNamed(files, photoCd, "images");
  if (images.empty()) {  // the PHOTO_CD folder itself?
    images = entryNamed(files, folder, "images");
    if (!images.empty()) photoCd = folder;
  }
  std::vector<std::string> pacs = imagePacsIn(files, images.empty() ? folder : images);
  const size_t name = nameStartOf(folder, files.pathRules());
  if (images.empty() && name > 0 && sameLetters(folder.c_str() + name, "images")) {
    photoCd = folder.substr(0, name - 1);  // a disc's IMAGES folder: its overview is beside it
  }
  // The disc's root: the folder, or above the PHOTO_CD or IMAGES folder given.
  const auto parentOf = [&](const std::string& path) {
    const size_t start = nameStartOf(path, files.pathRules());
    return start > 1 ? path.substr(0, start - 1) : path;
  };
  root = photoCd == folder ? parentOf(folder) : !photoCd.empty() && images.empty() ? parentOf(photoCd) : folder;
  if (!pacs.empty() && !photoCd.empty()) {
    const std::string overview = entryNamed(files, photoCd, "overview.pcd");
    withOverview = !overview.empty() && !files.isFolder(overview);
    if (withOverview) pacs.push_back(overview);
  }
  return pacs;
}

// The number that ends the name before its extension (IMG0012.PCD is picture 12), up to
// the thumbnails an overview can count; 0 for none.
uint32_t pictureNumber(const std::string& name) {
  const size_t end = std::min(name.find_last_of('.'), name.size());
  size_t start = end;
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
  uint32_t number = 0;
  for (size_t i = start; i < end; ++i) {
    number = number * 10 + static_cast<uint32_t>(name[i] - '0');
    if (number > 0xFFFF) return 0;
  }
  return number;
}

}  // namespace

std::vector<Input> expandFolders(const Files& files, const std::vector<std::string>& operands) {
  std::vector<Input> inputs;
  for (const std::string& operand : operands) {
    if (!files.isFolder(operand)) {
      inputs.push_back({operand});
      continue;
    }
    std::string root;
    bool withOverview = false;
    const std::vector<std::string> found = discFiles(files, operand, root, withOverview);
    if (found.empty()) inputs.push_back({operand, {}, "a folder that holds no image pac"});
    const std::string name = root.substr(nameStartOf(root, files.pathRules()));
    for (const std::string& file : found) inputs.push_back({file, name.empty() || name == "." || name == ".." ? "disc" : name});
    if (withOverview) inputs.back().discPacs.assign(found.begin(), found.end() - 1);
  }
  return inputs;
}

std::vector<uint8_t> thumbnailTurns(const Files& files, const std::vector<std::string>& discPacs) {
  std::vector<uint8_t> codes;
  for (const std::string& pac : discPacs) {
    const uint32_t number = pictureNumber(pac.substr(nameStartOf(pac, files.pathRules())));
    if (number == 0) continue;
    const PacHeader header = readPacHeader(files, pac);
    if (!header.isImagePac) continue;
    if (codes.size() < number) codes.resize(number, 0);
    codes[number - 1] = header.info.rotation;
  }
  return codes;
}
