// A raw image of more than 4 GiB: a picture whose sectors lie beyond byte 2^32 reads whole
// (offsets are 64-bit throughout). The image is the fixture with the picture moved far out,
// and zeros between, held sparsely.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "disc/DiscImage.h"
#include "disc/SectorCodes.h"
#include "Iso9660.h"
#include "MemoryFiles.h"

namespace {

// Zeros, but for the runs of bytes it holds.
class SparseSource final : public pcd::ByteSource {
 public:
  SparseSource(uint64_t size, std::map<uint64_t, std::vector<uint8_t>> runs) : size_(size), runs_(std::move(runs)) {}
  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, void* dst, size_t n) override {
    if (offset > size_ || n > size_ - offset) return false;
    auto* out = static_cast<uint8_t*>(dst);
    std::memset(out, 0, n);
    for (const auto& [at, bytes] : runs_) {
      const uint64_t from = std::max(at, offset), to = std::min(at + bytes.size(), offset + n);
      if (from < to) std::memcpy(out + (from - offset), bytes.data() + (from - at), static_cast<size_t>(to - from));
    }
    return true;
  }

 private:
  uint64_t size_;
  std::map<uint64_t, std::vector<uint8_t>> runs_;
};

class SparseFiles final : public disc::Files {
 public:
  explicit SparseFiles(SparseSource source) : source_(std::move(source)) {}
  std::unique_ptr<pcd::ByteSource> open(const std::string&, std::string&) const override {
    return std::make_unique<SparseSource>(source_);
  }
  bool listFolder(const std::string&, std::vector<std::string>&) const override { return false; }

 private:
  SparseSource source_;
};

TEST(LargeImage, APictureBeyondFourGibibytesReadsWhole) {
  MemoryFiles fixture;
  ASSERT_TRUE(fixture.load(fixtures(), "single.bin"));
  std::vector<uint8_t> image = fixture["single.bin"];
  disc::DiscImage small;
  bool recognised;
  ASSERT_EQ(small.open(fixture, "single.bin", recognised), "");
  const disc::DiscFile picture = small.pictures()[0];
  const uint64_t sectors = (picture.size + 2047) / 2048;
  constexpr int64_t kFar = 1900000;  // 1900000 * 2352 bytes: past 4 GiB
  // The picture's sectors, their headers left as they were (Mode 2's codes do not cover them).
  std::vector<uint8_t> moved(image.begin() + picture.lba * 2352, image.begin() + (picture.lba + sectors) * 2352);
  // Its record in the IMAGES folder points far out; that sector's EDC and parity made anew.
  bool patched = false;
  for (size_t s = 0; s < image.size() / 2352 && !patched; ++s) {
    uint8_t* sector = &image[s * 2352];
    for (size_t at = 24; at + 11 < 24 + 2048; ++at) {
      if (std::memcmp(sector + at, "IMG0001.PCD", 11) != 0 || sector[at - 1] != 13) continue;
      uint8_t* r = sector + at - 33;
      for (int i = 0; i < 4; ++i) r[2 + i] = r[9 - i] = static_cast<uint8_t>(kFar >> (8 * i));
      const uint32_t edc = disc::edc(sector + 16, 2056);
      for (int i = 0; i < 4; ++i) sector[2072 + i] = static_cast<uint8_t>(edc >> (8 * i));
      disc::writeParity(sector, true);
      patched = true;
      break;
    }
  }
  ASSERT_TRUE(patched);
  const uint64_t size = (kFar + sectors + 10) * 2352;
  ASSERT_GT(size, uint64_t{1} << 32);
  SparseFiles files(SparseSource(size, {{0, image}, {kFar * 2352, moved}}));
  disc::DiscImage large;
  ASSERT_EQ(large.open(files, "large.bin", recognised), "");
  ASSERT_EQ(large.pictures()[0].lba, kFar);
  ASSERT_TRUE(large.holds(large.pictures()[0]));
  const std::unique_ptr<disc::FileSource> source = large.openFile(large.pictures()[0]);
  std::vector<uint8_t> bytes(source->size());
  ASSERT_TRUE(source->read(0, bytes.data(), bytes.size()));
  std::ifstream in(std::string(PCD_SAMPLES) + "/landscape.pcd", std::ios::binary);
  const std::vector<uint8_t> sample{std::istreambuf_iterator<char>(in), {}};
  EXPECT_TRUE(bytes == sample);
  EXPECT_FALSE(source->damage().any());
}

}  // namespace
