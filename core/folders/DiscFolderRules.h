#pragma once
// Which files of a folder a Photo CD disc's folder stands for: given its root (holding
// PHOTO_CD), its PHOTO_CD folder or its IMAGES folder, each name in any letter case, the image
// pacs IMAGES/*.PCD in name order and the overview PHOTO_CD/OVERVIEW.PCD, the other files of
// a disc (INFO.PCD, CDI/...) left alone; any other folder, the image pacs it holds (*.pcd).
// The converter's (host/common/batch/DiscFolders.h) and the C library's (capi/).
#include <cstdint>
#include <string>
#include <vector>

#include "FolderListing.h"

struct DiscFolder {
  std::vector<std::string> pacs;  // paths, in name order
  std::string overview;           // its path, "" when the disc has none
  std::string root;               // the folder that holds PHOTO_CD, else the folder
};

// The files a folder stands for; no pacs, and no overview, when it holds no image pac.
DiscFolder readDiscFolder(const FolderListing& folders, std::string folder);

// The disc's files in the order every program takes them: its image pacs, then its overview.
std::vector<std::string> filesOf(const DiscFolder& disc);

// The number that ends a picture's name before its extension (IMG0012.PCD is picture 12,
// shown by an overview's thumbnail 11), up to the thumbnails an overview can count; 0 for none.
uint32_t pictureNumber(const std::string& name);

// What the programs say of a folder that holds no image pac.
constexpr const char* kNoImagePac = "a folder that holds no image pac";
