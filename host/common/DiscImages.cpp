/*
 * Replaces each disc image among the inputs with names for the pictures and overview it holds, and
 * records in pictures_ which image and file stand behind each name. Expansion takes two passes:
 * the first opens the images and collects the files that sheets name, the second builds the new
 * list, because a BIN may come before its sheet. A name such as
 * disc.iso/PHOTO_CD/IMAGES/IMG0001.PCD is a key for picture(), not a path on disk.
 */
#include "DiscImages.h"

#include <set>

#include "PacHeader.h"

std::string openDiscImage(const Platform& platform, const std::string& path, disc::DiscImage& image,
                          bool& recognised) {
  recognised = false;
  // Folders, missing files, image pacs and overviews are the other inputs' business.
  if (platform.isFolder(path) || !platform.exists(path) || isPhotoCdFile(platform, path)) return {};
  return image.open(platform.discFiles(), path, recognised);
}

std::string DiscImages::expand(const Platform& platform, std::vector<std::string>& inputs,
                               std::map<std::string, std::string>& discOf,
                               std::vector<std::pair<std::string, std::string>>& missing) {
  // Each input's image, or null; and the files that the sheets among them name.
  std::vector<std::unique_ptr<disc::DiscImage>> opened;
  std::set<std::string> named;
  for (const std::string& input : inputs) {
    auto image = std::make_unique<disc::DiscImage>();
    bool recognised = false;
    const std::string error = openDiscImage(platform, input, *image, recognised);
    // A recognised image that fails ends the expansion before inputs, discOf, missing or pictures_
    // have changed. An input that is not recognised passes through as it is, its error dropped.
    if (recognised && !error.empty()) return error;
    if (recognised && image->layout().files != std::vector<std::string>{input}) {
      for (const std::string& file : image->layout().files) named.insert(platform.comparableName(file));
    }
    opened.push_back(recognised ? std::move(image) : nullptr);
  }
  std::vector<std::string> expanded;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const std::string& input = inputs[i];
    std::unique_ptr<disc::DiscImage>& image = opened[i];
    if (!image) {
      expanded.push_back(input);
      continue;
    }
    // A BIN given beside the sheet that names it is that sheet's disc, not one of its own.
    if (image->layout().files == std::vector<std::string>{input} && named.count(platform.comparableName(input)))
      continue;
    std::vector<const disc::DiscFile*> files;
    for (const disc::DiscFile& file : image->pictures()) files.push_back(&file);
    if (image->overview()) files.push_back(image->overview());
    for (const disc::DiscFile* file : files) {
      if (!image->holds(*file)) continue;
      const bool overview = file == image->overview();
      const std::string name = input + (overview ? "/PHOTO_CD/" : "/PHOTO_CD/IMAGES/") + file->name;
      expanded.push_back(name);
      discOf[name] = discName(input, platform.pathRules());
      pictures_[name] = Picture{image.get(), *file};
    }
    if (const std::string lacking = image->lacking(); !lacking.empty()) missing.push_back({input, lacking});
    // pictures_ holds plain pointers into these images, so images_ must keep them as long as
    // pictures_ is used. Moving the unique_ptr leaves the image itself in place, so the pointers
    // stored above stay valid.
    images_.push_back(std::move(image));
  }
  inputs = std::move(expanded);
  return {};
}

const DiscImages::Picture* DiscImages::picture(const std::string& input) const {
  const auto found = pictures_.find(input);
  return found == pictures_.end() ? nullptr : &found->second;
}

std::string discName(const std::string& path, const PathRules& rules) {
  const std::string name = path.substr(nameStartOf(path, rules));
  // Only the last extension goes: my.disc.iso gives my.disc, while .iso, its dot at 0, stays
  // whole.
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}
