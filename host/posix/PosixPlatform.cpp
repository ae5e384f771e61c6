/*
 * Joins the program to the POSIX functions, the linked decoder and the two encoders. Most methods
 * pass their arguments straight on; the state that links calls is settings_, which presentSettings
 * fills and newImageSource hands to each CoreImage, so the settings are to be presented before an
 * image is made.
 */
#include "PosixPlatform.h"

#include <libdeflate.h>

#include <cstdlib>

#include "CoreImage.h"
#include "JpegWriter.h"
#include "PngWriter.h"
#include "PosixFiles.h"
#include "PosixOutputFile.h"
#include "Signals.h"

const PathRules& PosixPlatform::pathRules() const { return posixPathRules(); }

std::string PosixPlatform::comparableName(const std::string& path) const {
  // The :: is needed: without it the name finds this method itself, which would call itself
  // without end. The same holds for isFolder, listFolder and makeFolder below.
  return ::comparableName(path);
}

bool PosixPlatform::exists(const std::string& path) const { return pathExists(path); }

bool PosixPlatform::isFolder(const std::string& path) const { return ::isFolder(path); }

bool PosixPlatform::listFolder(const std::string& path, std::vector<std::string>& names) const {
  return ::listFolder(path, names);
}

bool PosixPlatform::makeFolder(const std::string& path, std::string& error) const {
  return ::makeFolder(path, error);
}

bool PosixPlatform::readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                              std::string& error) const {
  return readFileStart(path, bytes, data, error);
}

std::string PosixPlatform::environment(const char* name) const {
  const char* value = std::getenv(name);
  // An unset variable reads the same as an empty one; a string must not be built from getenv's
  // null.
  return value ? value : "";
}

std::string PosixPlatform::readerVersion() const {
  // Both versions are those of the headers compiled against. libjpeg-turbo packs its own in threes
  // of decimal digits: 12034005 would read 12.34.5.
  return std::string("decoder: built in; libdeflate ") + LIBDEFLATE_VERSION_STRING + ", libjpeg-turbo " +
         std::to_string(LIBJPEG_TURBO_VERSION_NUMBER / 1000000) + "." +
         std::to_string(LIBJPEG_TURBO_VERSION_NUMBER / 1000 % 1000) + "." +
         std::to_string(LIBJPEG_TURBO_VERSION_NUMBER % 1000);
}

// The library's own reading of its settings, so that both programs present the same rows;
// the converter has refused every value it does not know already.
void PosixPlatform::presentSettings(const ReaderSettings& settings) {
  // The pointers set here borrow from settings, which outlives the call to readSettings.
  pcd::SettingValues values;
  values.resolution = settings.level.c_str();
  values.highlights = settings.rendering.c_str();
  values.colour = settings.colour.c_str();
  values.white = settings.white.c_str();
  values.exposure = settings.exposure.c_str();
  pcd::readSettings(values, settings_);
}

// libjpeg-turbo takes the factors as they are set.
std::string PosixPlatform::jpegSubsamplingNote(Subsampling) { return {}; }

std::unique_ptr<ImageSource> PosixPlatform::newImageSource(pcd::Depth depth) {
  return std::make_unique<CoreImage>(settings_, depth, pcd::heapMemory());
}

std::unique_ptr<OutputFile> PosixPlatform::newOutputFile() { return std::make_unique<PosixOutputFile>(); }

std::unique_ptr<RowSink> PosixPlatform::newEncoder(OutputFormat format, OutputFile& output, uint32_t width,
                                                   uint32_t height, uint32_t rowStride, uint32_t rowsPerRead,
                                                   pcd::Depth depth, const ScanMetadata& scan, int quality,
                                                   Subsampling subsampling) {
  if (format == OutputFormat::Jpeg)
    return std::make_unique<JpegWriter>(output, width, height, rowStride, rowsPerRead, scan, quality, subsampling);
  // Only JPEG uses the quality and subsampling, only PNG the depth.
  return std::make_unique<PngWriter>(output, width, height, rowStride, rowsPerRead, depth, scan);
}

void PosixPlatform::listenForInterrupts(Interrupts& interrupts) { listenForSignals(interrupts); }

// Does not return. The lock on named temporaries is taken and kept, so no other thread can make or
// rename one while they are removed; then _exit ends the process without running destructors.
void PosixPlatform::endNow(int status) { endProcessLeavingNoTemporary(status); }
