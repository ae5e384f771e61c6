#pragma once
// Inputs that are folders of a Photo CD disc: its root (holding PHOTO_CD), its PHOTO_CD
// folder or its IMAGES folder, each name in any letter case. Such an input stands for the
// disc's image pacs, IMAGES/*.PCD in name order, and its overview, PHOTO_CD/OVERVIEW.PCD;
// the other files of a disc (INFO.PCD, CDI/...) are left alone. Any other folder stands for
// the image pacs it holds (*.pcd).
#include <map>
#include <string>
#include <vector>

#include "FolderListing.h"

struct DiscFolder {
  std::vector<std::string> pacs;  // paths, in name order
  std::string overview;           // its path, "" when the disc has none
  std::string root;               // the folder that holds PHOTO_CD, else the folder
};

// What the programs say of a folder that holds no image pac.
constexpr const char* kNoImagePac = "a folder that holds no image pac";

// The files a folder stands for; none when it holds no image pac.
DiscFolder readDiscFolder(const FolderListing& folders, std::string folder);

// Replaces each folder among inputs by the files it stands for; discOf gets those, whose
// outputs go into -o DIR or the current folder, never beside them on the disc, with the
// disc's name: its root folder's (the one that holds PHOTO_CD), else the folder's own.
// Returns the reason when a folder holds no image pac (kNoImagePac).
std::string expandDiscFolders(const FolderListing& folders, std::vector<std::string>& inputs,
                              std::map<std::string, std::string>& discOf);
