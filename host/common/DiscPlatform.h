#pragma once
// The platform as the batch and --info see it once disc images are among the inputs: a
// picture of a disc image (DiscImages.h) is read from the image, its header and its rows,
// the disc's damage to it warned of beside the reader's own warnings; everything else is
// the platform's.
#include "DiscImages.h"
#include "Platform.h"

class DiscPlatform final : public Platform {
 public:
  DiscPlatform(Platform& platform, const DiscImages& discs) : platform_(platform), discs_(discs) {}

  const TextStream& out() const override { return platform_.out(); }
  const TextStream& err() const override { return platform_.err(); }
  const PathRules& pathRules() const override { return platform_.pathRules(); }
  std::string comparableName(const std::string& path) const override { return platform_.comparableName(path); }
  std::string unusableName(const std::string& path) const override { return platform_.unusableName(path); }
  bool exists(const std::string& path) const override { return platform_.exists(path); }
  std::string otherSpelling(const std::string& path) const override { return platform_.otherSpelling(path); }
  bool isFolder(const std::string& path) const override { return platform_.isFolder(path); }
  bool listFolder(const std::string& path, std::vector<std::string>& names) const override {
    return platform_.listFolder(path, names);
  }
  bool makeFolder(const std::string& path, std::string& error) const override {
    return platform_.makeFolder(path, error);
  }
  // A picture's first bytes from its disc image.
  bool readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                 std::string& error) const override;
  const disc::Files& discFiles() const override { return platform_.discFiles(); }
  std::string environment(const char* name) const override { return platform_.environment(name); }
  bool loadsModule() const override { return platform_.loadsModule(); }
  bool loadReader(std::string& error) override { return platform_.loadReader(error); }
  std::string readerVersion() const override { return platform_.readerVersion(); }
  std::string fileTypes() const override { return platform_.fileTypes(); }
  void presentSettings(const std::string& level, const std::string& rendering) override {
    platform_.presentSettings(level, rendering);
  }
  // The platform's reader, handed a picture's bytes from its disc image.
  std::unique_ptr<ImageSource> newImageSource(pcd::Depth depth) override;
  std::unique_ptr<OutputFile> newOutputFile() override { return platform_.newOutputFile(); }
  std::unique_ptr<RowSink> newEncoder(OutputFormat format, OutputFile& output, uint32_t width, uint32_t height,
                                      uint32_t rowStride, uint32_t rowsPerRead, pcd::Depth depth,
                                      const ScanMetadata& scan, int quality) override {
    return platform_.newEncoder(format, output, width, height, rowStride, rowsPerRead, depth, scan, quality);
  }
  std::unique_ptr<ThreadResources> enterConversionThread() override { return platform_.enterConversionThread(); }
  void listenForInterrupts(Interrupts& interrupts) override { platform_.listenForInterrupts(interrupts); }
  void endNow(int status) override { platform_.endNow(status); }

 private:
  Platform& platform_;
  const DiscImages& discs_;
};
