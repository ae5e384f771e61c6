#include "DiscFolders.h"

#include <algorithm>

#include "DiscFolderRules.h"
#include "PacHeader.h"

namespace {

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
    const DiscFolder disc = readDiscFolder(files, operand);
    if (disc.pacs.empty()) inputs.push_back({operand, {}, kNoImagePac});
    const std::string name = disc.root.substr(nameStartOf(disc.root, files.pathRules()));
    const std::string discName = name.empty() || name == "." || name == ".." ? "disc" : name;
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
