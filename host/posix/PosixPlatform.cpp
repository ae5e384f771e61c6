#include "PosixPlatform.h"

#include <png.h>
#include <tiffio.h>

#include <cstdlib>

#include "PngWriter.h"
#include "PosixFiles.h"
#include "PosixOutputFile.h"
#include "Signals.h"
#include "TiffWriter.h"

const PathRules& PosixPlatform::pathRules() const { return posixPathRules(); }

std::string PosixPlatform::comparableName(const std::string& path) const {
  return ::comparableName(path);
}

bool PosixPlatform::exists(const std::string& path) const { return pathExists(path); }

bool PosixPlatform::isFolder(const std::string& path) const { return ::isFolder(path); }

bool PosixPlatform::makeFolder(const std::string& path, std::string& error) const {
  return ::makeFolder(path, error);
}

bool PosixPlatform::readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                              std::string& error) const {
  return readFileStart(path, bytes, data, error);
}

std::string PosixPlatform::environment(const char* name) const {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string PosixPlatform::readerVersion() const {
  // libtiff's text goes on with its copyright lines.
  const std::string tiff = TIFFGetVersion();
  return std::string("decoder: built in; libpng ") + png_get_libpng_ver(nullptr) + ", " +
         tiff.substr(0, tiff.find('\n'));
}

void PosixPlatform::presentLevel(const std::string& level) {
  const std::string highlights = environment(pcd::kHighlightsSetting);
  settings_ = CoreSettings{};
  if (pcd::readSettings(level.c_str(), highlights.c_str(), settings_.settings) != pcd::Error::Ok)
    settings_.badHighlights = highlights;
}

std::unique_ptr<ImageSource> PosixPlatform::newImageSource() {
  return std::make_unique<CoreImage>(settings_, pcd::heapMemory());
}

std::unique_ptr<OutputFile> PosixPlatform::newOutputFile() { return std::make_unique<PosixOutputFile>(); }

std::unique_ptr<RowSink> PosixPlatform::newEncoder(OutputFormat format, OutputFile& output,
                                                   uint32_t width, uint32_t height,
                                                   uint32_t rowStride, uint32_t rowsPerRead) {
  if (format == OutputFormat::Png)
    return std::make_unique<PngWriter>(output, width, height, rowStride, rowsPerRead);
  return std::make_unique<TiffWriter>(output, width, height, rowStride, rowsPerRead);
}

void PosixPlatform::listenForInterrupts(Interrupts& interrupts) { listenForSignals(interrupts); }

void PosixPlatform::endNow(int status) { endProcessLeavingNoTemporary(status); }
