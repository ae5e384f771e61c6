// A file told from its first bytes: what they say agrees with the file opened whole, too few
// of them wait for more, and anything else is refused from its first sectors.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CapiTestSupport.h"
#include "pcd/Writer.h"

namespace photocd::test {
namespace {

const std::string kSamples = PHOTOCD_SAMPLES;
const std::string kHires = std::string(PHOTOCD_TEST_DATA) + "/hires";

// The first bytes of each kind of pac give the size, level and rotation that opening the whole
// file gives, and every file fits within the bytes the probe says a read can use.
TEST(CApiProbe, AgreesWithTheFileOpenedWhole) {
  for (const std::string& path : {kSamples + "/landscape.pcd", kSamples + "/portrait-ccw.pcd",
                                  kHires + "/landscape-16base.pcd", kHires + "/portrait-16base.pcd"}) {
    SCOPED_TRACE(path);
    const std::vector<uint8_t> bytes = readFile(path);
    photocd_file_start start;
    ASSERT_EQ(photocd_probe(bytes.data(), PHOTOCD_PROBE_BYTES, &start), PHOTOCD_OK);
    Handle image = create();
    ASSERT_EQ(photocd_open_memory(image.get(), bytes.data(), bytes.size()), PHOTOCD_OK);
    photocd_info info;
    ASSERT_EQ(photocd_get_info(image.get(), &info), PHOTOCD_OK);
    EXPECT_EQ(start.overview, 0);
    EXPECT_EQ(start.width, info.width);
    EXPECT_EQ(start.height, info.height);
    EXPECT_EQ(start.highest_level, info.highest_level);
    EXPECT_EQ(start.rotation, info.rotation);
    EXPECT_GE(start.most_bytes, bytes.size());
    // The level each size is read from is the open file's choice, from the bytes the probe names.
    const uint32_t sizes[][2] = {{1, 1}, {192, 192}, {256, 256}, {768, 768}, {1000, 600}, {2048, 2048}, {5000, 5000}};
    for (const auto& size : sizes) {
      int probed = -1, opened = -2;
      uint64_t needed = 0;
      ASSERT_EQ(photocd_probe_level(&start, size[0], size[1], &probed, &needed), PHOTOCD_OK);
      ASSERT_EQ(photocd_level_covering(image.get(), size[0], size[1], &opened), PHOTOCD_OK);
      EXPECT_EQ(probed, opened) << size[0] << " x " << size[1];
      EXPECT_EQ(needed, probed <= PHOTOCD_LEVEL_BASE ? 786432u : start.most_bytes);
      // Those bytes alone present the level.
      Handle prefix = create();
      const size_t kept = needed < bytes.size() ? static_cast<size_t>(needed) : bytes.size();
      ASSERT_EQ(photocd_open_memory(prefix.get(), bytes.data(), kept), PHOTOCD_OK);
      ASSERT_EQ(photocd_set_level(prefix.get(), probed), PHOTOCD_OK);
      photocd_info presented;
      ASSERT_EQ(photocd_get_info(prefix.get(), &presented), PHOTOCD_OK);
      EXPECT_EQ(presented.level, probed);
    }
  }
}

TEST(CApiProbe, TooFewBytesWaitAndOthersAreRefusedAtOnce) {
  const std::vector<uint8_t> pac = readFile(kSamples + "/landscape.pcd");
  const std::vector<uint8_t> zeros(PHOTOCD_PROBE_BYTES, 0);
  std::vector<uint8_t> wrongSignature = pac;
  wrongSignature[2048 + 6] = 'X';
  const struct {
    const char* what;
    const std::vector<uint8_t>& bytes;
    size_t size;
    int status;
  } cases[] = {
      {"nothing", pac, 0, PHOTOCD_ERROR_TRUNCATED},
      {"a pac's first sector", pac, 2048, PHOTOCD_ERROR_TRUNCATED},
      {"a pac to its signature", pac, 2055, PHOTOCD_ERROR_TRUNCATED},
      {"a pac short of its header", pac, PHOTOCD_PROBE_BYTES - 1, PHOTOCD_ERROR_TRUNCATED},
      {"a pac's header", pac, PHOTOCD_PROBE_BYTES, PHOTOCD_OK},
      {"zeros to the signature's place", zeros, 2054, PHOTOCD_ERROR_TRUNCATED},
      {"zeros past it", zeros, 2055, PHOTOCD_ERROR_NOT_PHOTO_CD},
      {"another signature", wrongSignature, PHOTOCD_PROBE_BYTES, PHOTOCD_ERROR_NOT_PHOTO_CD},
  };
  for (const auto& c : cases) {
    photocd_file_start start;
    EXPECT_EQ(photocd_probe(c.bytes.data(), c.size, &start), c.status) << c.what;
  }
  photocd_file_start start;
  EXPECT_EQ(photocd_probe(nullptr, 1, &start), PHOTOCD_ERROR_ARGUMENT);
  EXPECT_EQ(photocd_probe(pac.data(), pac.size(), nullptr), PHOTOCD_ERROR_ARGUMENT);
  int level;
  uint64_t bytes;
  EXPECT_EQ(photocd_probe_level(nullptr, 1, 1, &level, &bytes), PHOTOCD_ERROR_ARGUMENT);
  start = photocd_file_start{};
  start.highest_level = 7;
  EXPECT_EQ(photocd_probe_level(&start, 1, 1, &level, &bytes), PHOTOCD_ERROR_ARGUMENT);
}

// An overview: its count read from byte 10, every read within the thumbnails it counts.
TEST(CApiProbe, AnOverviewsThumbnails) {
  pcd::writer::RgbImage thumbnail(192, 128);
  for (const uint16_t count : {1, 3, 300}) {
    const std::vector<uint8_t> file = pcd::writer::writeOverview({thumbnail, thumbnail, thumbnail}, count);
    photocd_file_start start;
    EXPECT_EQ(photocd_probe(file.data(), 11, &start), PHOTOCD_ERROR_TRUNCATED);
    ASSERT_EQ(photocd_probe(file.data(), 12, &start), PHOTOCD_OK);
    EXPECT_NE(start.overview, 0);
    EXPECT_EQ(start.most_bytes, 10240u + 36864u * count);
    int level;
    uint64_t bytes;
    ASSERT_EQ(photocd_probe_level(&start, 256, 256, &level, &bytes), PHOTOCD_OK);
    EXPECT_EQ(level, PHOTOCD_LEVEL_BASE16);
    EXPECT_EQ(bytes, start.most_bytes);
  }
}

}  // namespace
}  // namespace photocd::test
