#pragma once
// What the converter asks of the system it runs on: the Windows program (the format module
// loaded from its folder, the imaging component, the console, Win32 files) and the native
// one (the decoder core linked in, libpng and libtiff, the terminal, POSIX files) each give
// one. The converter itself includes no platform header.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ImageSource.h"
#include "FolderListing.h"
#include "Interrupts.h"
#include "OutputFile.h"
#include "OutputFormat.h"
#include "RowSink.h"
#include "ScanMetadata.h"
#include "TextStream.h"
#include "disc/files.h"
#include "pcd/depth.h"

// Whatever a conversion thread holds around all its files (the Windows imaging component).
class ThreadResources {
 public:
  virtual ~ThreadResources() = default;
};

class Platform : public FolderListing {
 public:
  virtual const TextStream& out() const = 0;
  virtual const TextStream& err() const = 0;

  // Files and folders by name (and FolderListing's).
  // Two names of the same file give the same text (full paths; on Windows, in one case).
  virtual std::string comparableName(const std::string& path) const = 0;
  // Why the system cannot give a file path's last name ("" when it can).
  virtual std::string unusableName(const std::string& path) const = 0;
  virtual bool exists(const std::string& path) const = 0;
  // The name an existing file has where it differs from path's last name only as the system
  // ignores (letter case on Windows); "" when it has that very name, or none.
  virtual std::string otherSpelling(const std::string& path) const = 0;
  // Makes the folder in an existing parent; true when it exists afterwards, else false
  // with the system's reason.
  virtual bool makeFolder(const std::string& path, std::string& error) const = 0;
  // Up to bytes bytes from the start of the file; false with the system's reason.
  virtual bool readStart(const std::string& path, size_t bytes, std::vector<uint8_t>& data,
                         std::string& error) const = 0;
  // The files of disc images, read by the platform's own file reads.
  virtual const disc::Files& discFiles() const = 0;
  // The variable's value; empty when it is unset.
  virtual std::string environment(const char* name) const = 0;

  // The reader: the format module, which is loaded, or the decoder built in.
  virtual bool loadsModule() const = 0;
  // False with the reason when it cannot be used (exit status 3).
  virtual bool loadReader(std::string& error) = 0;
  // "module: 2.00.1"-like, for --version and --info, and its file types.
  virtual std::string readerVersion() const = 0;
  virtual std::string fileTypes() const = 0;
  // The level (pcd::parseLevel's name) every image is presented at from now on, and the
  // rendering (pcd::parseRendering's) of its rows.
  virtual void presentSettings(const std::string& level, const std::string& rendering) = 0;
  // A reader whose rows have 8 or 16 bits a channel.
  virtual std::unique_ptr<ImageSource> newImageSource(pcd::Depth depth) = 0;

  // Writing.
  virtual std::unique_ptr<OutputFile> newOutputFile() = 0;
  // PNG (of either depth) and JPEG (8 bits, at quality 1 to 100): the platform's encoders,
  // over strips of rowsPerRead rows in the layout each takes, which write the scan's
  // metadata too.
  virtual std::unique_ptr<RowSink> newEncoder(OutputFormat format, OutputFile& output, uint32_t width,
                                              uint32_t height, uint32_t rowStride, uint32_t rowsPerRead,
                                              pcd::Depth depth, const ScanMetadata& scan, int quality) = 0;
  virtual std::unique_ptr<ThreadResources> enterConversionThread() = 0;

  // Hands Ctrl-C to interrupts from now on.
  virtual void listenForInterrupts(Interrupts& interrupts) = 0;
  // Ends the process with status at once, leaving no temporary file.
  virtual void endNow(int status) = 0;
};
