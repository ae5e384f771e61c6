#pragma once
// Inputs that are disc images, told by their content whatever their names: an ISO, a raw
// BIN or IMG, a CUE sheet with its BIN files, a CloneCD sheet with its image. Such an input
// stands for its disc as a disc folder does: the last session's IMAGES/*.PCD in name order
// and its overview, each known by the image's name and its path on the disc
// ("disc.cue/PHOTO_CD/IMAGES/IMG0001.PCD") and read from the image directly.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Files.h"
#include "Jobs.h"
#include "disc/DiscImage.h"

// A sentence about a disc image: a loss (a strict run refuses the disc) or a note.
struct DiscNotice {
  std::string image;
  std::string text;
  bool loss = true;
};

class DiscImages {
 public:
  struct Picture {
    const disc::DiscImage* image;
    disc::DiscFile file;
  };

  // Replaces each disc image among the inputs given as themselves by the files of its disc
  // that it holds, with the disc's name (the image's name without its extension), the
  // overview with the disc's image pacs (a BIN or IMG among them that a sheet among them
  // names is the sheet's disc, and goes). An image that cannot be read stays, failing alone
  // with the reason. What each image loses of its disc (the pictures of earlier sessions that
  // an image of a later one lacks, pictures its damaged tree does not list, a sheet's audio
  // file that cannot be read) and what it was read as otherwise than its sheet says go into
  // notices, each with its image. Of a box's files (Input::box), those that are neither image
  // pacs by name nor disc images are left out, and the box is failed with the reason when it
  // gave nothing. notes gets what the expansion did besides: an image of a disc given before,
  // left out; a box's files taken and left.
  void expand(const Files& files, std::vector<Input>& inputs, std::vector<DiscNotice>& notices,
              std::vector<std::string>& notes);

  // The picture an input names, or null; safe on any thread once expand is done.
  const Picture* picture(const std::string& input) const;
  // The images whose pictures the inputs hold, each opened once.
  const std::vector<std::unique_ptr<disc::DiscImage>>& images() const { return images_; }

 private:
  // The picture of image at imagePath that the input named gives by its path on the disc.
  void expandNamed(const Files& files, const Input& named, const std::string& imagePath, const disc::DiscImage& image,
                   const std::string& wanted, std::vector<Input>& expanded);

  std::vector<std::unique_ptr<disc::DiscImage>> images_;
  std::map<std::string, Picture> pictures_;
};

// Opens path as a disc image: recognised false when it is none (or no file at all).
std::string openDiscImage(const Files& files, const std::string& path, disc::DiscImage& image, bool& recognised);

// Whether path names a file of a disc image as the messages print it: an existing file,
// image, then "/PHOTO_CD/" in any letter case and the rest ("IMAGES/IMG0005.PCD").
bool splitPicturePath(const Files& files, const std::string& path, std::string& image, std::string& rest);
// The picture or overview that rest names in any letter case, or null.
const disc::DiscFile* findPicture(const disc::DiscImage& image, const std::string& rest);

// The name without its folder and extension: "disc" for "images/disc.cue".
std::string discName(const std::string& path, const PathRules& rules);
