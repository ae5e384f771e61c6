#pragma once
// The reader of image pacs: the format module, which the Windows program loads (with our
// PCDLIB32.dll for 16-bit rows), or the decoder core, which the native program links in.
#include <memory>
#include <string>

#include "ImageSource.h"
#include "pcd/Depth.h"
#include "pcd/Settings.h"

class ImageReader {
 public:
  virtual ~ImageReader() = default;

  // Whether it is the format module, which is loaded.
  virtual bool loadsModule() const = 0;
  // False with the reason when it cannot be used (exit status 3).
  virtual bool load(std::string& error) = 0;
  // "module: 2.00.1"-like, for --version and --info, and its file types.
  virtual std::string version() const = 0;
  virtual std::string fileTypes() const = 0;
  // Every image is presented from now on at the settings' level, in their rendering.
  virtual void present(const pcd::Settings& settings) = 0;
  // A source whose rows have 8 or 16 bits a channel; one serves a thread's files in turn.
  virtual std::unique_ptr<ImageSource> newImageSource(pcd::Depth depth) = 0;
};
