#pragma once
// The platform as the batch and --info see it once disc images are among the inputs: a
// picture of a disc image (DiscImages.h) is read from the image, its header and its rows,
// the disc's damage to it warned of beside the reader's own warnings; everything else is
// the system's platform.
#include "DiscImages.h"
#include "ForwardedFiles.h"
#include "ImageReader.h"
#include "Platform.h"

class DiscPlatform {
 public:
  DiscPlatform(const Platform& system, const DiscImages& discs)
      : files_(system.files, discs), reader_(system.reader, discs),
        platform_{files_, reader_, system.encoders, system.process} {}
  DiscPlatform(const DiscPlatform&) = delete;
  DiscPlatform& operator=(const DiscPlatform&) = delete;

  const Platform& platform() const { return platform_; }

 private:
  // The system's files, a picture's first bytes read from its disc image.
  class PictureFiles final : public ForwardedFiles {
   public:
    PictureFiles(const Files& files, const DiscImages& discs) : ForwardedFiles(files), discs_(discs) {}

    bool readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                   std::string& error) const override;

   private:
    const DiscImages& discs_;
  };

  // The system's reader, handed a picture's bytes from its disc image.
  class PictureReader final : public ImageReader {
   public:
    PictureReader(ImageReader& reader, const DiscImages& discs) : reader_(reader), discs_(discs) {}

    bool loadsModule() const override { return reader_.loadsModule(); }
    bool load(std::string& error) override { return reader_.load(error); }
    std::string version() const override { return reader_.version(); }
    std::string fileTypes() const override { return reader_.fileTypes(); }
    void present(const pcd::Settings& settings) override { reader_.present(settings); }
    std::unique_ptr<ImageSource> newImageSource(pcd::Depth depth) override;

   private:
    ImageReader& reader_;
    const DiscImages& discs_;
  };

  PictureFiles files_;
  PictureReader reader_;
  const Platform platform_;
};
