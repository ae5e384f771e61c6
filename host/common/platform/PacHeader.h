#pragma once
// What a file's first sectors say beyond the image the reader presents: an image pac's
// header, as the decoder core reads it, or the count of a disc overview's thumbnails.
#include <cstdint>
#include <string>
#include <vector>

#include "Files.h"
#include "pcd/ByteSource.h"
#include "pcd/Info.h"

struct PacHeader {
  bool isImagePac = false;  // info holds the image pac's header
  pcd::PacInfo info;
  bool isOverview = false;  // a disc's overview file, whose header counts thumbnails
  uint32_t thumbnails = 0;
  std::string error;        // why it is neither
};

// From the file's first bytes: as many as pcd::layout::kHeaderBytes, fewer when it is
// shorter; readError, the system's reason when they could not be read.
PacHeader pacHeaderOf(const std::vector<uint8_t>& start, const std::string& readError);

// The file's header, read through files.
PacHeader readPacHeader(const Files& files, const std::string& path);

// Whether the file starts as an image pac or a disc's overview does.
bool isPhotoCdFile(const Files& files, const std::string& path);
bool isPhotoCdFile(pcd::ByteSource& file);

// The header of the file last opened, read through files when first asked for: for readers
// that do not hand it on, so that a conversion that needs none reads none.
class HeaderOnDemand {
 public:
  explicit HeaderOnDemand(const Files& files) : files_(files) {}

  void opened(const std::string& path) {
    path_ = path;
    read_ = false;
  }
  const PacHeader& get() {
    if (!read_) header_ = readPacHeader(files_, path_);
    read_ = true;
    return header_;
  }

 private:
  const Files& files_;
  std::string path_;
  bool read_ = false;
  PacHeader header_;
};
