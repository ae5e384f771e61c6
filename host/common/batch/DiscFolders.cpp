#include "DiscFolders.h"

#include <algorithm>

#include "DiscFolderRules.h"
#include "LetterCase.h"
#include "PacHeader.h"

namespace {

// A folder that is no part of a disc's: it is its own root, and its image pacs lie in it.
bool isPlainFolder(const Files& files, const std::string& folder, const DiscFolder& disc) {
  const PathRules& rules = files.pathRules();
  if (!disc.overview.empty() || files.comparableName(disc.root) != files.comparableName(folder)) return false;
  return std::all_of(disc.pacs.begin(), disc.pacs.end(), [&](const std::string& pac) {
    return files.comparableName(pac.substr(0, nameStartOf(pac, rules))) ==
           files.comparableName(folder + rules.separator);
  });
}

// A plain folder's files: its image pacs, then in name order every other file, which may be
// a disc image.
std::vector<std::string> boxFiles(const Files& files, const std::string& folder, const DiscFolder& disc) {
  std::vector<std::string> names, paths = disc.pacs;
  if (!files.listFolder(folder, names)) return paths;
  std::sort(names.begin(), names.end());
  const PathRules& rules = files.pathRules();
  const bool separated = nameStartOf(folder, rules) == folder.size();
  for (const std::string& name : names) {
    const std::string path = folder + (separated ? "" : std::string(1, rules.separator)) + name;
    if (!endsWithIgnoringCase(name, ".pcd") && !files.isFolder(path)) paths.push_back(path);
  }
  return paths;
}

}  // namespace

std::vector<Input> expandFolders(const Files& files, const std::vector<std::string>& operands) {
  std::vector<Input> inputs;
  for (const std::string& operand : operands) {
    if (!files.isFolder(operand)) {
      inputs.push_back({operand});
      continue;
    }
    const DiscFolder disc = readDiscFolder(files, operand);
    const std::string name = disc.root.substr(nameStartOf(disc.root, files.pathRules()));
    const std::string discName = name.empty() || name == "." || name == ".." ? "disc" : name;
    if (isPlainFolder(files, operand, disc)) {
      const std::vector<std::string> box = boxFiles(files, operand, disc);
      if (box.empty()) inputs.push_back({operand, {}, kNoImagePac});
      for (const std::string& file : box) {
        // Its image pacs are the folder's disc, as any folder's; each other file may be a disc.
        const bool pac = endsWithIgnoringCase(file, ".pcd");
        inputs.push_back({file, pac ? discName : ""});
        inputs.back().box = operand;
      }
      continue;
    }
    for (const std::string& file : filesOf(disc)) {
      inputs.push_back({file, discName});
      if (file == disc.overview) inputs.back().discPacs = disc.pacs;
    }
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
