/*
 * Feeds one fuzz input to the disc reader in two ways. runDiscImage cuts it into sheet and image
 * bytes and passes them straight to the parsers and the sector decoder, then wraps them in
 * InputFiles and LiftedSource so that DiscImage can open them as files and readTreeFile can read
 * from its tree. A broken rule ends the process through promise, while a refused disc is an
 * ordinary result. The tally adds up over the whole process.
 */
#include "DiscTarget.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CloneCd.h"
#include "CueSheet.h"
#include "disc/DiscImage.h"
#include "disc/SectorCodes.h"
#include "Iso9660.h"

namespace disc::fuzz {
namespace {

Tally counts;

void promise(bool kept, const char* what) {
  if (kept) return;
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

// The image: zeros, with the input's bytes from `lift` on.
class LiftedSource final : public pcd::ByteSource {
 public:
  LiftedSource(const uint8_t* data, size_t size, uint64_t lift, uint64_t total)
      : data_(data), size_(size), lift_(lift), total_(total) {}
  uint64_t size() const override { return total_; }
  bool read(uint64_t offset, void* dst, size_t n) override {
    // Compared by subtraction because offset + n could wrap; the sums below rely on this check.
    promise(offset <= total_ && n <= total_ - offset, "a read beyond the file's size");
    auto* out = static_cast<uint8_t*>(dst);
    std::memset(out, 0, n);
    // The part of the read that overlaps the input's bytes. With lift_ 32768 and size_ 8 or more,
    // 16 bytes read at 32760 get 8 zeros, then the first 8 input bytes.
    const uint64_t from = offset > lift_ ? offset : lift_, to = offset + n < lift_ + size_ ? offset + n : lift_ + size_;
    if (from < to) std::memcpy(out + (from - offset), data_ + (from - lift_), static_cast<size_t>(to - from));
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  uint64_t lift_, total_;
};

class InputFiles final : public Files {
 public:
  InputFiles(std::string sheetName, const uint8_t* sheet, size_t sheetSize, LiftedSource image)
      : sheetName_(std::move(sheetName)), sheet_(sheet), sheetSize_(sheetSize), image_(image) {}
  std::unique_ptr<pcd::ByteSource> open(const std::string& path, std::string&) const override {
    if (path == sheetName_) return std::make_unique<pcd::MemorySource>(sheet_, sheetSize_);
    // The copy shares the input's bytes through its pointer, so the input must outlive each opened
    // source.
    return std::make_unique<LiftedSource>(image_);
  }
  // Every name but the sheet's opens the image: there is no folder to list.
  bool listFolder(const std::string&, std::vector<std::string>&) const override { return false; }

 private:
  std::string sheetName_;
  const uint8_t* sheet_;
  size_t sheetSize_;
  LiftedSource image_;
};

void readTreeFile(const DiscImage& image, const DiscFile& file) {
  const std::unique_ptr<FileSource> source = image.openFile(file);
  // Sixteen marker bytes follow the n asked for. A 100000-byte file is read at 0 and again at
  // 34464, 65536 bytes each time.
  std::vector<uint8_t> bytes(std::min<uint64_t>(source->size(), 64 * 1024) + 16, 0xA5);
  const size_t n = bytes.size() - 16;
  if (source->read(0, bytes.data(), n) && source->size() > n) source->read(source->size() - n, bytes.data(), n);
  for (size_t i = n; i < bytes.size(); ++i) promise(bytes[i] == 0xA5, "bytes written past a read");
  promise(!source->read(source->size(), bytes.data(), 1), "a read past the file's end succeeded");
  // Rounded up, so 2049 bytes make 2 sectors. Between 64 and 128 KiB the two reads overlap, and
  // counting a sector in both could break the promise below.
  const uint64_t sectors = (uint64_t{file.size} + 2047) / 2048;
  const Damage& d = source->damage();
  promise(uint64_t{d.mended} + d.lost + d.form2 <= sectors, "more damaged sectors than the file has");
  counts.mended += d.mended;
}

void decodeEverySector(const uint8_t* data, size_t size) {
  uint8_t user[kUserBytes];
  for (const SectorLayout layout : {SectorLayout::Raw2352, SectorLayout::Xa2336, SectorLayout::Raw2448}) {
    const size_t stored = sectorBytes(layout);
    for (size_t at = 0; at < size && at < 8 * stored; at += stored) {
      for (const TrackMode mode : {TrackMode::Mode1, TrackMode::Mode2}) {
        if (layout == SectorLayout::Xa2336 && mode == TrackMode::Mode1) continue;
        const size_t present = size - at < stored ? size - at : stored;
        const SectorState state = decodeSector(data + at, present, layout, mode, user);
        if (state != SectorState::Mended) continue;
        // The mended bytes put back into the sector read the same again, whole or mended.
        std::vector<uint8_t> again(data + at, data + at + present);
        // A sector cut short by the input's end is padded so that the user bytes fit, but the
        // decoder is still told only the present length.
        again.resize(stored);
        std::memcpy(again.data() + userDataOffset(layout, mode), user, kUserBytes);
        uint8_t second[kUserBytes];
        const SectorState reread = decodeSector(again.data(), present, layout, mode, second);
        // Mended is accepted again because only the user data was put back; damage elsewhere in
        // the sector may remain.
        promise((reread == SectorState::Whole || reread == SectorState::Mended) && std::memcmp(user, second, kUserBytes) == 0,
                "mended bytes that do not read back the same");
        ++counts.mended;
      }
    }
  }
}

}  // namespace

const Tally& tally() { return counts; }

void runDiscImage(const uint8_t* data, size_t size) {
  ++counts.executions;
  if (size < 4) return;
  const uint8_t kind = data[0];
  static const uint64_t lifts[] = {0, 16 * 2048, 16 * 2352, 16 * 2336};
  const uint64_t lift = lifts[data[1] & 3];
  // The shift binds before the or: bytes 0x2C 0x01 ask for 300, limited to what follows the 4
  // control bytes.
  const size_t sheetSize = kind <= 1 ? std::min<size_t>(size - 4, data[2] | size_t{data[3]} << 8) : 0;
  const uint8_t* sheet = data + 4;
  const uint8_t* bytes = sheet + sheetSize;
  const size_t byteCount = size - 4 - sheetSize;
  // With byte 1 = 6, lift is 37632 and the least size 150528, so 1000 image bytes give a file of
  // 150528. Taking the larger keeps every input byte inside the file.
  const uint64_t total = std::max<uint64_t>(lift + byteCount, uint64_t{static_cast<uint8_t>(data[1] >> 2)} * 64 * 2352);
  const std::string name = kind == 0 ? "disc.cue" : kind == 1 ? "disc.ccd" : "disc.bin";
  const InputFiles files(kind <= 1 ? name : "", sheet, sheetSize, LiftedSource(bytes, byteCount, lift, total));

  const std::string text(reinterpret_cast<const char*>(sheet), sheetSize);
  CueSheet cue;
  parseCueSheet(text, cue);
  CloneCdSheet clone;
  parseCloneCd(text, clone);
  std::vector<DirectoryEntry> entries;
  parseDirectory(bytes, byteCount, entries);
  decodeEverySector(bytes, byteCount);

  DiscImage image;
  bool recognised = false;
  if (!image.open(files, name, recognised).empty()) return;
  promise(recognised, "a disc opened that was not recognised");
  ++counts.discs;
  size_t filesRead = 0;
  for (const DiscFile& picture : image.pictures()) {
    if (++filesRead > 4) break;
    readTreeFile(image, picture);
  }
  if (image.overview()) readTreeFile(image, *image.overview());
}

}  // namespace disc::fuzz
