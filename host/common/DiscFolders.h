#pragma once
// Inputs that are folders of a Photo CD disc: its root (holding PHOTO_CD), its PHOTO_CD
// folder or its IMAGES folder, each name in any letter case. Such an input stands for the
// disc's image pacs, IMAGES/*.PCD in name order, and its overview, PHOTO_CD/OVERVIEW.PCD;
// the other files of a disc (INFO.PCD, CDI/...) are left alone. Any other folder stands for
// the image pacs it holds (*.pcd).
#include <map>
#include <string>
#include <vector>

#include "Platform.h"

// Replaces each folder among inputs by the files it stands for; discOf gets those, whose
// outputs go into -o DIR or the current folder, never beside them on the disc, with the
// disc's name: its root folder's (the one that holds PHOTO_CD), else the folder's own.
// Returns the reason when a folder holds no image pac.
std::string expandDiscFolders(const Platform& platform, std::vector<std::string>& inputs,
                              std::map<std::string, std::string>& discOf);
