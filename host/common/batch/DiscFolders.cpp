#include "DiscFolders.h"

#include "DiscFolderRules.h"
#include "PacHeader.h"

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
