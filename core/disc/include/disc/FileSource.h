// One file of a disc's tree, an image pac or the overview, as a byte source the decoder
// opens directly: its extent read through the sector reader, each sector's damage counted
// once however often it is read. It keeps its own file handles, so that each thread reads
// its own; the layout must outlive it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "disc/SectorReader.h"
#include "disc/Volume.h"
#include "pcd/ByteSource.h"

namespace disc {

struct Damage {
  uint32_t mended = 0;  // mended from their parity
  uint32_t lost = 0;    // damaged past mending, or not in the image: as read, or zeros
  uint32_t form2 = 0;   // Form 2 sectors, not an image pac's
  bool any() const { return mended != 0 || lost != 0 || form2 != 0; }
};

// How the programs warn of a file's damage: "the disc image's sectors: 3 mended, 1 lost", with
// ", 2 of Form 2" where there are any.
std::string damageText(const Damage& damage);

class FileSource final : public pcd::ByteSource {
 public:
  FileSource(const Files& files, const Layout& layout, const DiscFile& file);

  uint64_t size() const override { return file_.size; }
  bool read(uint64_t offset, void* dst, size_t n) override;

  // Reads the sectors not read yet, to count their damage; false when a file fails.
  bool readRest();
  // Of the sectors read so far.
  const Damage& damage() const { return damage_; }
  // Why the last read failed.
  const std::string& error() const { return reader_.error(); }

 private:
  bool readSectors(uint64_t first, uint64_t count, uint8_t* out);

  SectorReader reader_;
  const DiscFile file_;
  std::vector<bool> seen_;
  std::vector<uint8_t> run_;
  Damage damage_;
};

}  // namespace disc
