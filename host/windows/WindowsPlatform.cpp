/*
 * Passes the program's platform calls on to functions over Win32 and makes the objects a
 * conversion works with. Those objects are handed over as unique_ptr, so the caller decides when
 * each one ends. Two things outlast a single conversion: module_, which loadReader loads, and the
 * process's environment, through which presentSettings reaches the reader.
 */
#include "WindowsPlatform.h"

#include "ConsoleControl.h"
#include "LibraryImage.h"
#include "ModuleImage.h"
#include "WicWriter.h"
#include "Win32Files.h"
#include "Win32OutputFile.h"
#include "pcd/settings.h"

namespace {

// The work is in the member's constructor and destructor, so the object's lifetime is all that the
// caller has to manage.
class ImagingResources final : public ThreadResources {
  ImagingThread imaging_;
};

}  // namespace

const PathRules& WindowsPlatform::pathRules() const { return win32PathRules(); }

std::string WindowsPlatform::comparableName(const std::string& path) const {
  // Without the :: the name would find this method first, which would call itself without end; the
  // same holds for the other :: calls below.
  return ::comparableName(path);
}

std::string WindowsPlatform::unusableName(const std::string& path) const {
  return unusableWindowsName(path);
}

bool WindowsPlatform::exists(const std::string& path) const { return fileExists(path); }

std::string WindowsPlatform::otherSpelling(const std::string& path) const {
  return ::otherSpelling(path);
}

bool WindowsPlatform::isFolder(const std::string& path) const { return ::isFolder(path); }

bool WindowsPlatform::listFolder(const std::string& path, std::vector<std::string>& names) const {
  return ::listFolder(path, names);
}

bool WindowsPlatform::makeFolder(const std::string& path, std::string& error) const {
  return ::makeFolder(path, error);
}

bool WindowsPlatform::readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                                std::string& error) const {
  return readFileStart(path, bytes, data, error);
}

std::string WindowsPlatform::environment(const char* name) const { return environmentVariable(name); }

// The environment is the whole process's, so the values hold for opens on every thread until the
// next call, and must be set before the open that is to use them.
void WindowsPlatform::presentSettings(const ReaderSettings& settings) {
  SetEnvironmentVariableA(pcd::kResolutionSetting, settings.level.c_str());
  SetEnvironmentVariableA(pcd::kHighlightsSetting, settings.rendering.c_str());
  SetEnvironmentVariableA(pcd::kColourSetting, settings.colour.c_str());
  SetEnvironmentVariableA(pcd::kWhiteSetting, settings.white.c_str());
  SetEnvironmentVariableA(pcd::kExposureSetting, settings.exposure.c_str());
}

std::string WindowsPlatform::jpegSubsamplingNote(Subsampling subsampling) { return ::jpegSubsamplingNote(subsampling); }

std::unique_ptr<ImageSource> WindowsPlatform::newImageSource(pcd::Depth depth) {
  if (depth == pcd::Depth::Words) return std::make_unique<LibraryImage>();
  return std::make_unique<ModuleImage>(module_);
}

std::unique_ptr<OutputFile> WindowsPlatform::newOutputFile() {
  return std::make_unique<Win32OutputFile>();
}

std::unique_ptr<RowSink> WindowsPlatform::newEncoder(OutputFormat format, OutputFile& output, uint32_t width,
                                                     uint32_t height, uint32_t rowStride, uint32_t rowsPerRead,
                                                     pcd::Depth depth, const ScanMetadata& scan, int quality,
                                                     Subsampling subsampling) {
  return std::make_unique<WicWriter>(output, format, width, height, rowStride, rowsPerRead, depth, scan, quality,
                                     subsampling);
}

std::unique_ptr<ThreadResources> WindowsPlatform::enterConversionThread() {
  return std::make_unique<ImagingResources>();
}

void WindowsPlatform::listenForInterrupts(Interrupts& interrupts) {
  listenForControlEvents(interrupts);
}

void WindowsPlatform::endNow(int status) {
  // Waits until no thread holds the gate that create and commit take shared, so a thread holding
  // it must not call this. It does not return, and no destructors run.
  endProcessLeavingNoTemporary(static_cast<UINT>(status));
}
