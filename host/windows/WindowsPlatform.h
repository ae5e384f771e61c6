#pragma once
// The Windows program's platform: images through PX31PCD.dil, loaded from the program's own
// folder, and our PCDLIB32.dll's reasons, 16-bit rows from that library itself; PNG and JPEG
// through the imaging component; the console; Win32 files.
#include "Module.h"
#include "Win32DiscFiles.h"
#include "Platform.h"
#include "StandardStream.h"

class WindowsPlatform final : public Platform {
 public:
  const TextStream& out() const override { return out_; }
  const TextStream& err() const override { return err_; }

  const PathRules& pathRules() const override;
  std::string comparableName(const std::string& path) const override;
  std::string unusableName(const std::string& path) const override;
  bool exists(const std::string& path) const override;
  std::string otherSpelling(const std::string& path) const override;
  bool isFolder(const std::string& path) const override;
  bool listFolder(const std::string& path, std::vector<std::string>& names) const override;
  bool makeFolder(const std::string& path, std::string& error) const override;
  bool readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                 std::string& error) const override;
  const disc::Files& discFiles() const override { return discFiles_; }
  std::string environment(const char* name) const override;

  bool loadsModule() const override { return true; }
  bool loadReader(std::string& error) override { return module_.load(error); }
  std::string readerVersion() const override { return "module: " + module_.version(); }
  std::string fileTypes() const override { return describeFilter(module_.fileTypeFilter()); }
  // Our PCDLIB32.dll reads PCDLIB_RESOLUTION and PCDLIB_HIGHLIGHTS at each open, for both
  // depths.
  void presentSettings(const std::string& level, const std::string& rendering) override;
  std::unique_ptr<ImageSource> newImageSource(pcd::Depth depth) override;

  std::unique_ptr<OutputFile> newOutputFile() override;
  std::unique_ptr<RowSink> newEncoder(OutputFormat format, OutputFile& output, uint32_t width, uint32_t height,
                                      uint32_t rowStride, uint32_t rowsPerRead, pcd::Depth depth, const ScanMetadata& scan,
                                      int quality) override;
  // The imaging component, once for all of a thread's PNG and JPEG files.
  std::unique_ptr<ThreadResources> enterConversionThread() override;

  void listenForInterrupts(Interrupts& interrupts) override;
  void endNow(int status) override;

  const Module& module() const { return module_; }

 private:
  const StandardStream out_{STD_OUTPUT_HANDLE};
  const StandardStream err_{STD_ERROR_HANDLE};
  Module module_;
  const Win32DiscFiles discFiles_;
};
