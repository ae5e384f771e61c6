#include "DiscImages.h"

#include <algorithm>
#include <map>
#include <set>

#include "DiscFolderRules.h"
#include "LetterCase.h"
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

namespace {

// Two images of one disc (the same volume as an ISO and as a BIN/CUE): the same volume
// descriptor and the same files at the same places.
bool sameDisc(const disc::DiscImage& a, const disc::DiscImage& b) {
  const disc::Volume &va = a.disc().volume, &vb = b.disc().volume;
  const auto sameFile = [](const disc::DiscFile& x, const disc::DiscFile& y) {
    return x.name == y.name && x.lba == y.lba && x.size == y.size;
  };
  return va.identifier == vb.identifier && va.created == vb.created && va.modified == vb.modified &&
         va.spaceSize == vb.spaceSize && va.rootLba == vb.rootLba && a.pictures().size() == b.pictures().size() &&
         std::equal(a.pictures().begin(), a.pictures().end(), b.pictures().begin(), sameFile) &&
         (a.overview() == nullptr) == (b.overview() == nullptr) &&
         (!a.overview() || sameFile(*a.overview(), *b.overview()));
}

// "a, b and c"
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  return text;
}

// What a box (a folder of image pacs and disc images) gave.
struct BoxTally {
  size_t pacs = 0;
  std::vector<std::string> images, left;
};

}  // namespace

void DiscImages::expand(const Files& files, std::vector<Input>& inputs, std::vector<DiscNotice>& notices,
                        std::vector<std::string>& notes) {
  // Each input's image, or null; and the files that the sheets among them name.
  std::vector<std::unique_ptr<disc::DiscImage>> opened;
  std::set<std::string> named;
  // Of a named picture: its image and its path on the disc.
  std::vector<std::string> imagePaths(inputs.size()), wanted(inputs.size());
  for (size_t i = 0; i < inputs.size(); ++i) {
    Input& input = inputs[i];
    auto image = std::make_unique<disc::DiscImage>();
    bool recognised = false;
    // A folder's files and the inputs that failed already are no images; a box's may be.
    const bool candidate = input.error.empty() && (input.disc.empty() || !input.box.empty());
    std::string imagePath = input.path;
    if (candidate && splitPicturePath(files, input.path, imagePath, wanted[i])) input.named = true;
    std::string error = candidate ? openDiscImage(files, imagePath, *image, recognised) : "";
    if (input.named && !recognised) input.named = false, wanted[i].clear();
    imagePaths[i] = imagePath;
    if (recognised && !error.empty()) {
      input.error = error;
      recognised = false;
    }
    if (recognised && !input.named && image->layout().files != std::vector<std::string>{input.path}) {
      for (const std::string& file : image->layout().files) named.insert(files.comparableName(file));
    }
    opened.push_back(recognised ? std::move(image) : nullptr);
  }
  std::vector<Input> expanded;
  std::vector<std::pair<std::string, const disc::DiscImage*>> discs;  // each disc's first image
  std::map<std::string, BoxTally> boxes;
  std::vector<std::string> boxOrder;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const std::string input = inputs[i].named ? imagePaths[i] : inputs[i].path;
    std::unique_ptr<disc::DiscImage>& image = opened[i];
    BoxTally* box = nullptr;
    if (!inputs[i].box.empty()) {
      if (!boxes.count(inputs[i].box)) boxOrder.push_back(inputs[i].box);
      box = &boxes[inputs[i].box];
    }
    const std::string name = input.substr(nameStartOf(input, files.pathRules()));
    // A BIN given beside the sheet that names it is that sheet's disc, not one of its own.
    if (image && image->layout().files == std::vector<std::string>{input} && named.count(files.comparableName(input)))
      continue;
    if (!image) {
      // Of a box's files, the image pacs (by name, as a folder's) and the images are taken.
      if (box && !endsWithIgnoringCase(name, ".pcd")) {
        box->left.push_back(name);
        continue;
      }
      if (box) ++box->pacs;
      expanded.push_back(std::move(inputs[i]));
      expanded.back().box.clear();
      continue;
    }
    if (inputs[i].named) {
      expandNamed(files, inputs[i], input, *image, wanted[i], expanded);
      images_.push_back(std::move(image));
      continue;
    }
    const auto same = std::find_if(discs.begin(), discs.end(),
                                   [&](const auto& earlier) { return sameDisc(*earlier.second, *image); });
    if (same != discs.end()) {
      notes.push_back(input + " holds the same disc as " + same->first + " (volume " +
                      image->disc().volume.identifier + "): converted once, from " + same->first);
      continue;
    }
    if (box) box->images.push_back(name);
    discs.push_back({input, image.get()});
    std::vector<std::string> pacs;
    const std::string disc = discName(input, files.pathRules());
    for (const disc::DiscFile* file : image->heldFiles()) {
      const bool overview = file == image->overview();
      const std::string path = input + (overview ? "/PHOTO_CD/" : "/PHOTO_CD/IMAGES/") + file->name;
      // Two files of one name (or of names the reader made equal) are two pictures still.
      std::string unique = path;
      for (size_t n = 2; pictures_.count(unique); ++n) unique = path + " (" + std::to_string(n) + ")";
      expanded.push_back({unique, disc});
      expanded.back().box = inputs[i].box;
      if (overview) {
        expanded.back().discPacs = pacs;
      } else {
        pacs.push_back(unique);
      }
      pictures_[unique] = Picture{image.get(), *file};
    }
    for (const std::string& note : image->notes()) notices.push_back({input, note, false});
    for (const std::string& loss : image->losses()) notices.push_back({input, loss, true});
    images_.push_back(std::move(image));
  }
  for (const std::string& folder : boxOrder) {
    const BoxTally& box = boxes[folder];
    if (box.pacs == 0 && box.images.empty()) {
      expanded.push_back({folder, {}, kNoImagePac});
      continue;
    }
    if (box.images.empty() && box.left.empty()) continue;
    std::vector<std::string> taken;
    if (box.pacs > 0) taken.push_back(std::to_string(box.pacs) + (box.pacs == 1 ? " image pac" : " image pacs"));
    if (!box.images.empty())
      taken.push_back((box.images.size() == 1 ? "the disc image " : "the disc images ") + listed(box.images));
    notes.push_back(folder + ": took " + listed(taken) +
                    (box.left.empty() ? "" : "; left " + listed(box.left) + ", neither image pacs nor disc images"));
  }
  inputs = std::move(expanded);
}

void DiscImages::expandNamed(const Files& files, const Input& named, const std::string& imagePath,
                             const disc::DiscImage& image, const std::string& wanted, std::vector<Input>& expanded) {
  const disc::DiscFile* file = findPicture(image, wanted);
  if (!file || !image.holds(*file)) {
    expanded.push_back({named.path, {}, file ? disc::kNotInImage : "no picture of that name on the disc"});
    return;
  }
  // Every picture is known by its path, for the overview's turns, but this one alone is an input.
  std::vector<std::string> pacs;
  for (const disc::DiscFile& picture : image.pictures()) {
    const std::string path = imagePath + "/PHOTO_CD/IMAGES/" + picture.name;
    pictures_[path] = Picture{&image, picture};
    if (image.holds(picture)) pacs.push_back(path);
  }
  const bool overview = file == image.overview();
  const std::string path = imagePath + (overview ? "/PHOTO_CD/" : "/PHOTO_CD/IMAGES/") + file->name;
  pictures_[path] = Picture{&image, *file};
  expanded.push_back({path, discName(imagePath, files.pathRules())});
  expanded.back().named = true;
  if (overview) expanded.back().discPacs = pacs;
}

const DiscImages::Picture* DiscImages::picture(const std::string& input) const {
  const auto found = pictures_.find(input);
  return found == pictures_.end() ? nullptr : &found->second;
}

bool splitPicturePath(const Files& files, const std::string& path, std::string& image, std::string& rest) {
  if (files.exists(path)) return false;
  static const char kFolder[] = "/photo_cd/";
  for (size_t at = path.size(); at-- > 0;) {
    if (!sameLetters(path.substr(at, sizeof kFolder - 1).c_str(), kFolder)) continue;
    image = path.substr(0, at);
    rest = path.substr(at + sizeof kFolder - 1);
    if (!image.empty() && files.exists(image) && !files.isFolder(image)) return true;
  }
  return false;
}

const disc::DiscFile* findPicture(const disc::DiscImage& image, const std::string& rest) {
  if (image.overview() && sameLetters(rest.c_str(), image.overview()->name.c_str())) return image.overview();
  for (const disc::DiscFile& file : image.pictures()) {
    if (sameLetters(rest.c_str(), ("IMAGES/" + file.name).c_str())) return &file;
  }
  return nullptr;
}

std::string discName(const std::string& path, const PathRules& rules) {
  const std::string name = path.substr(nameStartOf(path, rules));
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}
