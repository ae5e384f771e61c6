// Damaged sectors in a picture's extent: one wrong byte is mended from the parity, many
// leave the sector lost with its bytes as read, a zeroed sector and the sectors past a cut
// file read as zeros, lost; a Form 2 sector is counted apart. Each sector counts once.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "disc/DiscImage.h"
#include "disc/SectorCodes.h"
#include "MemoryFiles.h"

namespace {

struct Layout {
  const char* image;
  size_t sectorSize;
  size_t dataOffset;  // of the user bytes in a stored sector
};
void PrintTo(const Layout& l, std::ostream* os) { *os << l.image; }
const Layout kRaw[] = {{"single.bin", 2352, 24}, {"single-2336.bin", 2336, 8}, {"single-mode1.bin", 2352, 16},
                       {"single-2448.bin", 2448, 24}};

class Damage : public testing::TestWithParam<Layout> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.load(fixtures(), GetParam().image));
    std::ifstream in(std::string(PCD_SAMPLES) + "/landscape.pcd", std::ios::binary);
    sample.assign(std::istreambuf_iterator<char>(in), {});
    bool recognised;
    ASSERT_EQ(disc::DiscImage().open(files, GetParam().image, recognised), "");
    ASSERT_EQ(clean.open(files, GetParam().image, recognised), "");
    picture = clean.pictures()[0];  // IMG0001.PCD, the landscape sample
  }
  // The stored byte of the picture's sector `sector`, user byte `at`.
  uint8_t& stored(size_t sector, size_t at) {
    const Layout& l = GetParam();
    return files[l.image][static_cast<size_t>(picture.lba + static_cast<int64_t>(sector)) * l.sectorSize +
                          l.dataOffset + at];
  }
  // The picture read whole from the changed image.
  std::vector<uint8_t> read(disc::Damage& damage) {
    disc::DiscImage image;
    bool recognised;
    EXPECT_EQ(image.open(files, GetParam().image, recognised), "");
    const std::unique_ptr<disc::FileSource> source = image.openFile(picture);
    std::vector<uint8_t> bytes(source->size());
    EXPECT_TRUE(source->read(0, bytes.data(), bytes.size()));
    // Read again in parts: the counts stay.
    EXPECT_TRUE(source->read(4096, bytes.data(), 3000));
    EXPECT_TRUE(source->read(0, bytes.data(), bytes.size()));
    damage = source->damage();
    return bytes;
  }

  MemoryFiles files;
  std::vector<uint8_t> sample;
  disc::DiscImage clean;
  disc::DiscFile picture;
};

TEST_P(Damage, OneWrongByteInEachOfSomeSectorsIsMended) {
  for (size_t sector : {0, 5, 100, 383}) stored(sector, sector * 5) ^= 0x5A;
  stored(200, 2047) ^= 0x01;
  stored(201, 0) ^= 0xFF;
  stored(201, 1000) ^= 0x10;  // two in one sector, in other columns and diagonals
  disc::Damage damage;
  EXPECT_TRUE(read(damage) == sample);
  EXPECT_EQ(damage.mended, 6u);
  EXPECT_EQ(damage.lost, 0u);
}

TEST_P(Damage, ManyWrongBytesLeaveTheSectorAsRead) {
  for (size_t at = 100; at < 700; ++at) stored(10, at) ^= 0xA5;
  disc::Damage damage;
  const std::vector<uint8_t> bytes = read(damage);
  EXPECT_EQ(damage.lost, 1u);
  EXPECT_EQ(damage.mended, 0u);
  for (size_t at = 0; at < sample.size(); ++at) {
    const bool changed = at >= 10 * 2048 + 100 && at < 10 * 2048 + 700;
    ASSERT_EQ(bytes[at], changed ? sample[at] ^ 0xA5 : sample[at]) << at;
  }
}

TEST_P(Damage, AZeroedSectorIsLost) {
  const Layout& l = GetParam();
  uint8_t* sector = &stored(7, 0) - l.dataOffset;
  std::memset(sector, 0, l.sectorSize);
  disc::Damage damage;
  const std::vector<uint8_t> bytes = read(damage);
  EXPECT_EQ(damage.lost, 1u);
  std::vector<uint8_t> want = sample;
  std::memset(want.data() + 7 * 2048, 0, 2048);
  EXPECT_TRUE(bytes == want);
}

TEST_P(Damage, ACutFileLosesTheRestOfItsSectors) {
  const Layout& l = GetParam();
  std::vector<uint8_t>& image = files[l.image];
  // Cut in the middle of the picture's sector 300: that one and every later one are lost,
  // the bytes the file still holds as read.
  image.resize(static_cast<size_t>(picture.lba + 300) * l.sectorSize + 1000);
  disc::Damage damage;
  const std::vector<uint8_t> bytes = read(damage);
  const size_t sectors = (sample.size() + 2047) / 2048;
  EXPECT_EQ(damage.lost, sectors - 300);
  std::vector<uint8_t> want = sample;
  const size_t kept = 300 * 2048 + 1000 - l.dataOffset;
  std::memset(want.data() + kept, 0, want.size() - kept);
  EXPECT_TRUE(bytes == want);
}

INSTANTIATE_TEST_SUITE_P(Layouts, Damage, testing::ValuesIn(kRaw),
                         [](const testing::TestParamInfo<Layout>& info) {
                           std::string name;
                           for (const char* c = info.param.image; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST(Form2, ASectorOfForm2InAPictureIsCounted) {
  MemoryFiles files;
  ASSERT_TRUE(files.load(fixtures(), "single.bin"));
  disc::DiscImage image;
  bool recognised;
  ASSERT_EQ(image.open(files, "single.bin", recognised), "");
  const disc::DiscFile picture = image.pictures()[1];
  uint8_t* sector = &files["single.bin"][static_cast<size_t>(picture.lba + 3) * 2352];
  sector[18] |= 0x20;
  sector[22] |= 0x20;
  const uint32_t edc = disc::edc(sector + 16, 2332);
  for (int i = 0; i < 4; ++i) sector[2348 + i] = static_cast<uint8_t>(edc >> (8 * i));
  const std::unique_ptr<disc::FileSource> source = image.openFile(picture);
  ASSERT_TRUE(source->readRest());
  EXPECT_EQ(source->damage().form2, 1u);
  EXPECT_EQ(source->damage().lost + source->damage().mended, 0u);
}

}  // namespace
