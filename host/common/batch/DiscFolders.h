#pragma once
// Inputs that are folders: a Photo CD disc's (its root, PHOTO_CD or IMAGES folder) stands for
// the disc's image pacs and its overview, any other folder for the image pacs it holds, as
// DiscFolderRules.h finds them.
#include <cstdint>
#include <string>
#include <vector>

#include "Files.h"
#include "Jobs.h"

// The files the operands stand for: each file operand itself, each folder replaced by its
// files, whose outputs go into -o DIR or the current folder, never beside them on the disc,
// with the disc's name: its root folder's (the one that holds PHOTO_CD), else the folder's
// own. A folder that holds no image pac is an input that fails alone, with the reason. A
// disc's overview comes with the disc's image pacs.
std::vector<Input> expandFolders(const Files& files, const std::vector<std::string>& operands);

// How a disc's overview is to turn its thumbnails (ImageSource::turnThumbnails): thumbnail k
// shows the picture numbered k + 1 (IMG0001.PCD is 1), so codes[k] is the rotation code that
// picture's header gives, read here; 0 where no pac of discPacs has the number.
std::vector<uint8_t> thumbnailTurns(const Files& files, const std::vector<std::string>& discPacs);
