#pragma once
// The native program's reader: the decoder core linked in, with the settings our PCDLIB32.dll
// reads, so that both programs present the same rows.
#include "ImageReader.h"
#include "pcd/Settings.h"

class CoreReader final : public ImageReader {
 public:
  bool loadsModule() const override { return false; }
  bool load(std::string&) override { return true; }
  // The decoder and the encoders' libraries with their versions.
  std::string version() const override;
  std::string fileTypes() const override { return "Photo CD (*.pcd)"; }
  void present(const pcd::Settings& settings) override { settings_ = settings; }
  std::unique_ptr<ImageSource> newImageSource(pcd::Depth depth) override;

 private:
  pcd::Settings settings_;
};
