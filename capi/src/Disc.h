// What one photocd_disc holds: the pictures listed from a disc's folder or its disc image, and
// for an image, the image open, which the pictures opened from it share.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "disc/Files.h"
#include "disc/Volume.h"
#include "DiscPicture.h"
#include "LastFailure.h"
#include "photocd.h"

struct photocd_disc : photocd::LastFailure {
  int openPath(const std::string& path);
  int openMemory(const void* data, size_t size);
  void close();

  uint32_t count() const { return static_cast<uint32_t>(pictures_.size()); }
  int getPicture(uint32_t index, photocd_picture& picture);
  int checkPicture(uint32_t index, photocd_damage& damage);
  int openPicture(const char* name, photocd_image& image);
  // When the file at path is the overview of the disc's folder, image (which holds it open)
  // turns its thumbnails upright as the disc's pictures are turned.
  void turnOverviewAt(const std::string& path, photocd_image& image);

  const std::string& warning() const { return warning_; }

 private:
  struct Picture {
    std::string name;
    bool overview = false;
    uint64_t size = 0;
    std::string path;     // a folder's file
    disc::DiscFile file;  // an image's
    bool checked = false;
    photocd_damage damage{};
  };

  int openFolder(const std::string& path);
  // The disc image at path, opened as file, read through files; named starts each reason
  // ("" for an image in memory, which has no name of its own).
  int openImage(std::unique_ptr<disc::Files> files, const std::string& path, const std::string& named,
                std::unique_ptr<pcd::ByteSource> file);
  int noPicture(uint32_t index);
  // Thumbnail k's rotation code: that of the picture numbered k + 1, from its header, read
  // once; 0 where no picture has the number.
  const std::vector<uint8_t>& thumbnailTurns();

  std::shared_ptr<const photocd::OpenDiscImage> image_;  // null for a folder
  std::vector<Picture> pictures_;
  std::string warning_;
  std::vector<uint8_t> turns_;
  bool turnsRead_ = false;
};
