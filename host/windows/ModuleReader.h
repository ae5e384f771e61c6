#pragma once
// The Windows program's reader: PX31PCD.dil, loaded from the program's own folder, with our
// PCDLIB32.dll's reasons; 16-bit rows from that library itself. Our library reads
// PCDLIB_RESOLUTION, PCDLIB_HIGHLIGHTS, PCDLIB_COLOUR, PCDLIB_WHITE and PCDLIB_EXPOSURE at
// each open, for both depths, so the settings reach it as those variables.
#include "Files.h"
#include "ImageReader.h"
#include "Module.h"

class ModuleReader final : public ImageReader {
 public:
  // files reads the headers the module does not hand on.
  explicit ModuleReader(const Files& files) : files_(files) {}

  bool loadsModule() const override { return true; }
  bool load(std::string& error) override { return module_.load(error); }
  std::string version() const override { return "module: " + module_.version(); }
  std::string fileTypes() const override { return describeFilter(module_.fileTypeFilter()); }
  void present(const pcd::Settings& settings) override;
  std::unique_ptr<ImageSource> newImageSource(pcd::Depth depth) override;

  const Module& module() const { return module_; }

 private:
  const Files& files_;
  Module module_;
};
