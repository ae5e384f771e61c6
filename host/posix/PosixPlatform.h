#pragma once
// The native program's platform: images through the decoder core linked in, with the
// settings our PCDLIB32.dll reads; PNG over libdeflate and JPEG through libjpeg-turbo; the
// terminal; POSIX files; SIGINT and SIGTERM.
#include <mutex>

#include "Platform.h"
#include "PosixDiscFiles.h"
#include "PosixStream.h"
#include "pcd/level.h"
#include "pcd/settings.h"

class PosixPlatform final : public Platform {
 public:
  const TextStream& out() const override { return out_; }
  const TextStream& err() const override { return err_; }

  const PathRules& pathRules() const override;
  std::string comparableName(const std::string& path) const override;
  // Every name a file system holds works; one too long fails when the file is made.
  std::string unusableName(const std::string&) const override { return {}; }
  bool exists(const std::string& path) const override;
  // Letter case counts: another spelling is another file.
  std::string otherSpelling(const std::string&) const override { return {}; }
  bool isFolder(const std::string& path) const override;
  bool listFolder(const std::string& path, std::vector<std::string>& names) const override;
  bool makeFolder(const std::string& path, std::string& error) const override;
  bool readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                 std::string& error) const override;
  const disc::Files& discFiles() const override { return discFiles_; }
  std::string environment(const char* name) const override;

  bool loadsModule() const override { return false; }
  bool loadReader(std::string&) override { return true; }
  std::string readerVersion() const override;
  std::string fileTypes() const override { return "Photo CD (*.pcd)"; }
  // A name pcd::parseLevel does not take leaves the library's default, the highest level.
  void presentSettings(const std::string& level, const std::string& rendering) override;
  std::unique_ptr<ImageSource> newImageSource(pcd::Depth depth) override;

  std::unique_ptr<OutputFile> newOutputFile() override;
  std::unique_ptr<RowSink> newEncoder(OutputFormat format, OutputFile& output, uint32_t width, uint32_t height,
                                      uint32_t rowStride, uint32_t rowsPerRead, pcd::Depth depth, const ScanMetadata& scan,
                                      int quality) override;
  std::unique_ptr<ThreadResources> enterConversionThread() override { return nullptr; }

  void listenForInterrupts(Interrupts& interrupts) override;
  void endNow(int status) override;

 private:
  const PosixStream out_{1};
  const PosixStream err_{2};
  pcd::Settings settings_;
  const PosixDiscFiles discFiles_;
};
