#include "DiscImages.h"

#include <set>

#include "PacHeader.h"

std::string openDiscImage(const Files& files, const std::string& path, disc::DiscImage& image, bool& recognised) {
  recognised = false;
  // Folders, missing and unreadable files, image pacs and overviews are the other inputs'
  // business. The file opened to tell is the one the image reads its tree from.
  if (files.isFolder(path) || !files.exists(path)) return {};
  std::string error;
  std::unique_ptr<pcd::ByteSource> file = files.discFiles().open(path, error);
  if (file && isPhotoCdFile(*file)) return {};
  if (file) error = image.open(files.discFiles(), path, std::move(file), recognised);
  // A file named as a disc image that is none is no image pac either: the disc's words.
  if (!recognised && disc::namedAsDiscImage(path)) recognised = true;
  return recognised ? error : "";
}

void DiscImages::expand(const Files& files, std::vector<Input>& inputs, std::vector<DiscNotice>& notices) {
  // Each input's image, or null; and the files that the sheets among them name.
  std::vector<std::unique_ptr<disc::DiscImage>> opened;
  std::set<std::string> named;
  for (Input& input : inputs) {
    auto image = std::make_unique<disc::DiscImage>();
    bool recognised = false;
    // A folder's files and the inputs that failed already are no images.
    std::string error =
        input.disc.empty() && input.error.empty() ? openDiscImage(files, input.path, *image, recognised) : "";
    if (recognised && !error.empty()) {
      input.error = error;
      recognised = false;
    }
    if (recognised && image->layout().files != std::vector<std::string>{input.path}) {
      for (const std::string& file : image->layout().files) named.insert(files.comparableName(file));
    }
    opened.push_back(recognised ? std::move(image) : nullptr);
  }
  std::vector<Input> expanded;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const std::string& input = inputs[i].path;
    std::unique_ptr<disc::DiscImage>& image = opened[i];
    if (!image) {
      expanded.push_back(std::move(inputs[i]));
      continue;
    }
    // A BIN given beside the sheet that names it is that sheet's disc, not one of its own.
    if (image->layout().files == std::vector<std::string>{input} && named.count(files.comparableName(input)))
      continue;
    std::vector<std::string> pacs;
    const std::string disc = discName(input, files.pathRules());
    for (const disc::DiscFile* file : image->heldFiles()) {
      const bool overview = file == image->overview();
      const std::string path = input + (overview ? "/PHOTO_CD/" : "/PHOTO_CD/IMAGES/") + file->name;
      // Two files of one name (or of names the reader made equal) are two pictures still.
      std::string name = path;
      for (size_t n = 2; pictures_.count(name); ++n) name = path + " (" + std::to_string(n) + ")";
      expanded.push_back({name, disc});
      if (overview) {
        expanded.back().discPacs = pacs;
      } else {
        pacs.push_back(name);
      }
      pictures_[name] = Picture{image.get(), *file};
    }
    for (const std::string& note : image->notes()) notices.push_back({input, note, false});
    for (const std::string& loss : image->losses()) notices.push_back({input, loss, true});
    images_.push_back(std::move(image));
  }
  inputs = std::move(expanded);
}

const DiscImages::Picture* DiscImages::picture(const std::string& input) const {
  const auto found = pictures_.find(input);
  return found == pictures_.end() ? nullptr : &found->second;
}

std::string discName(const std::string& path, const PathRules& rules) {
  const std::string name = path.substr(nameStartOf(path, rules));
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}
