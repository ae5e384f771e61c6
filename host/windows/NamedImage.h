#pragma once
// An image source over a reader that opens files by their names, the format module or our
// library: a disc image's picture goes to it as a temporary file of its bytes, which close
// removes; the file's header, which neither hands on, is read from the file when it is asked
// for; the turns of an overview's thumbnails go to our library (ordinal 103) right before
// the open.
#include <cstdint>
#include <string>
#include <vector>

#include "Files.h"
#include "ImageSource.h"
#include "LibraryTurns.h"
#include "TempPacFile.h"

class NamedImage : public ImageSource {
 public:
  void turnThumbnails(std::vector<uint8_t> codes) final { turns_ = std::move(codes); }
  bool open(const std::string& name, uint32_t& width, uint32_t& height, std::string& error) final;
  bool openBytes(pcd::ByteSource& bytes, const std::string& name, uint32_t& width, uint32_t& height,
                 std::string& error) final;
  const PacHeader& header() final { return header_.get(); }

 protected:
  // files reads the headers.
  explicit NamedImage(const Files& files);
  // Opens the file by its name; the last one is closed.
  virtual bool openFile(const std::string& name, uint32_t& width, uint32_t& height, std::string& error) = 0;
  // For close: a disc image's picture's temporary file goes.
  void removeTemporary() { temp_.remove(); }

 private:
  bool openNamed(const std::string& name, uint32_t& width, uint32_t& height, std::string& error);

  HeaderOnDemand header_;
  LibraryTurns libraryTurns_;
  std::vector<uint8_t> turns_;  // for the next open
  TempPacFile temp_;            // a disc image's picture, while it is open
};
