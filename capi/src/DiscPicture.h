// A picture of a disc image as a handle's file: its sectors read from the image as the decoder
// asks for its bytes (disc::FileSource), each raw one checked and mended where it can be. The
// open image is shared by the disc and every picture opened from it, so that each may be
// closed first, and never changes once open, so that pictures on several threads read it.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "disc/DiscImage.h"
#include "Sources.h"

namespace photocd {

struct OpenDiscImage {
  std::unique_ptr<disc::Files> files;  // the image's, which the image reads through
  disc::DiscImage image;
};

class DiscPictureFile final : public HandleFile {
 public:
  DiscPictureFile(std::shared_ptr<const OpenDiscImage> disc, const disc::DiscFile& file)
      : disc_(std::move(disc)), file_(disc_->image.openFile(file)) {}

  uint64_t size() const override { return file_->size(); }
  bool read(uint64_t offset, void* dst, size_t n) override { return file_->read(offset, dst, n); }
  std::string unreadable() const override { return "the disc image cannot be read: " + file_->error(); }
  // The damaged sectors read so far.
  std::string warning() const override { return file_->damage().any() ? disc::damageText(file_->damage()) : ""; }

  disc::FileSource& sectors() { return *file_; }

 private:
  const std::shared_ptr<const OpenDiscImage> disc_;
  const std::unique_ptr<disc::FileSource> file_;
};

}  // namespace photocd
