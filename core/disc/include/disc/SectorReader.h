// Reads a disc's sectors by absolute LBA through its layout: each raw sector's EDC checked,
// a failing one mended from its parity, Form 2 sectors told apart; sectors that no file
// holds read as zeros, lost. Opens the layout's files when first needed and keeps them;
// one reader serves one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "disc/Files.h"
#include "disc/Layout.h"
#include "disc/SectorFormat.h"

namespace disc {

class SectorReader {
 public:
  SectorReader(const Files& files, const Layout& layout);

  // count sectors' user bytes from lba on into out (count * 2048 bytes), and each one's state
  // into states when it is not null. False, with the reason in error(), when a file cannot
  // be opened or read: naming the file, but the one the image was opened by.
  bool read(int64_t lba, uint32_t count, uint8_t* out, SectorState* states);
  // The track holding the sector, or null.
  const Track* trackOf(int64_t lba) const;
  const std::string& error() const { return error_; }

 private:
  pcd::ByteSource* file(size_t index);
  void fail(size_t index, const std::string& reason);

  const Files& files_;
  const Layout& layout_;
  std::vector<std::unique_ptr<pcd::ByteSource>> opened_;
  std::vector<uint8_t> stored_;  // one run of stored sectors
  std::string error_;
};

}  // namespace disc
