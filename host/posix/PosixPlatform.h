#pragma once
// The native program's platform: images through the decoder core linked in, at the level
// our PCDLIB32.dll's setting names; PNG through libpng and TIFF through libtiff; the
// terminal; POSIX files; SIGINT and SIGTERM.
#include <mutex>

#include "Platform.h"
#include "PosixStream.h"
#include "CoreImage.h"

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
  bool makeFolder(const std::string& path, std::string& error) const override;
  bool readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                 std::string& error) const override;
  std::string environment(const char* name) const override;

  bool loadsModule() const override { return false; }
  bool loadReader(std::string&) override { return true; }
  std::string readerVersion() const override;
  std::string fileTypes() const override { return "Photo CD (*.pcd)"; }
  // With PCDLIB_HIGHLIGHTS, read as our library reads them (pcd/settings.h).
  void presentLevel(const std::string& level) override;
  std::unique_ptr<ImageSource> newImageSource() override;

  std::unique_ptr<OutputFile> newOutputFile() override;
  std::unique_ptr<RowSink> newEncoder(OutputFormat format, OutputFile& output, uint32_t width,
                                      uint32_t height, uint32_t rowStride, uint32_t rowsPerRead) override;
  std::unique_ptr<ThreadResources> enterConversionThread() override { return nullptr; }

  void listenForInterrupts(Interrupts& interrupts) override;
  void endNow(int status) override;

 private:
  const PosixStream out_{1};
  const PosixStream err_{2};
  CoreSettings settings_;
};
