// Rows through the C API in every layout against the decoder core's own rows, and the
// settings that choose what is presented.
#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "CapiTestSupport.h"

namespace photocd::test {
namespace {

const std::string kSamples = PHOTOCD_SAMPLES;

struct LayoutCase {
  int channels, bits, bottomUp;
  size_t padding;  // bytes after each row that must stay untouched
};

class Layouts : public ::testing::TestWithParam<LayoutCase> {};

// Every pixel of every layout is the core's pixel, the padding after each row untouched; on
// a portrait picture (rotation code 1), whose rows the core turns.
TEST_P(Layouts, EveryPixelIsTheCoresInTheLayout) {
  const LayoutCase c = GetParam();
  const std::vector<uint8_t> file = readFile(kSamples + "/portrait-ccw.pcd");
  const pcd::Depth depth = c.bits == 8 ? pcd::Depth::Bytes : pcd::Depth::Words;
  const CoreRows core = coreRows(file, pcd::Level::Base, pcd::Rendering::Keep, depth);
  Handle image = create();
  ASSERT_EQ(photocd_open_memory(image.get(), file.data(), file.size()), PHOTOCD_OK);
  ASSERT_EQ(photocd_set_level(image.get(), PHOTOCD_LEVEL_BASE), PHOTOCD_OK);
  const size_t channels = c.channels == PHOTOCD_RGBA ? 4 : 3, sample = c.bits / 8;
  const size_t row = size_t{core.width} * channels * sample;
  const photocd_layout layout{c.channels, c.bits, c.bottomUp, row + c.padding};
  std::vector<uint8_t> buffer(layout.stride * core.height, 0xA5);
  ASSERT_EQ(photocd_read_image(image.get(), buffer.data(), &layout), PHOTOCD_OK) << photocd_message(image.get());
  ASSERT_EQ(core.width, 512u);
  ASSERT_EQ(core.height, 768u);
  const int order[3] = {c.channels == PHOTOCD_BGR ? 0 : 2, 1, c.channels == PHOTOCD_BGR ? 2 : 0};
  size_t wrong = 0, padding = 0;
  for (uint32_t y = 0; y < core.height; ++y) {
    const uint8_t* line = buffer.data() + (c.bottomUp ? core.height - 1 - y : y) * layout.stride;
    for (uint32_t x = 0; x < core.width; ++x) {
      for (size_t k = 0; k < channels; ++k) {
        uint32_t value = line[(x * channels + k) * sample];
        if (sample == 2) {
          uint16_t word;
          std::memcpy(&word, line + (x * channels + k) * 2, 2);
          value = word;
        }
        const uint32_t expected = k == 3 ? (c.bits == 8 ? 255u : 65535u) : core.sample(x, y, order[k]);
        wrong += value != expected;
      }
    }
    for (size_t k = row; k < layout.stride; ++k) padding += line[k] != 0xA5;
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(padding, 0u);
}

INSTANTIATE_TEST_SUITE_P(CApi, Layouts,
                         ::testing::Values(LayoutCase{PHOTOCD_RGB, 8, 0, 0}, LayoutCase{PHOTOCD_RGB, 8, 1, 5},
                                           LayoutCase{PHOTOCD_BGR, 8, 0, 3}, LayoutCase{PHOTOCD_BGR, 8, 1, 7},
                                           LayoutCase{PHOTOCD_RGBA, 8, 0, 0}, LayoutCase{PHOTOCD_RGB, 16, 0, 2},
                                           LayoutCase{PHOTOCD_BGR, 16, 1, 6}, LayoutCase{PHOTOCD_RGBA, 16, 1, 0}));

// Strips read one after another, in both row orders, hold the whole picture's rows, and
// nothing is written outside the strip.
TEST(CApiRows, StripsAreTheWholePicturesRows) {
  Handle image = create();
  ASSERT_EQ(photocd_open_path(image.get(), (kSamples + "/landscape.pcd").c_str()), PHOTOCD_OK);
  ASSERT_EQ(photocd_set_level(image.get(), PHOTOCD_LEVEL_4BASE), PHOTOCD_OK);
  const size_t stride = 1536 * 3;
  const std::vector<uint8_t> whole = readAll(image.get(), {PHOTOCD_RGB, 8, 0, stride});
  ASSERT_EQ(whole.size(), stride * 1024);
  for (const int bottomUp : {0, 1}) {
    for (const uint32_t first : {0u, 7u, 1001u}) {
      const uint32_t count = 23;
      std::vector<uint8_t> strip(stride * (count + 2), 0x5A);
      const photocd_layout layout{PHOTOCD_RGB, 8, bottomUp, stride};
      ASSERT_EQ(photocd_read_rows(image.get(), first, count, strip.data() + stride, &layout), PHOTOCD_OK);
      for (uint32_t i = 0; i < count; ++i) {
        const uint32_t line = bottomUp ? count - 1 - i : i;
        EXPECT_EQ(std::memcmp(strip.data() + stride * (line + 1), whole.data() + stride * (first + i), stride), 0)
            << "row " << first + i << (bottomUp ? " bottom-up" : " top-down");
      }
      for (const size_t edge : {size_t{0}, stride * (count + 1)}) {
        EXPECT_EQ(std::count(strip.begin() + edge, strip.begin() + edge + stride, 0x5A), static_cast<ptrdiff_t>(stride));
      }
    }
  }
}

// The sized reads take a buffer that holds the rows exactly, its last row without the
// stride's padding, and refuse one byte less, writing nothing; photocd_image_size gives that
// size for the whole picture.
TEST(CApiRows, SizedReadsRefuseASmallBuffer) {
  Handle image = create();
  const photocd_layout rgb{PHOTOCD_RGB, 8, 0, 768 * 3};
  EXPECT_EQ(photocd_image_size(image.get(), &rgb), 0u);
  EXPECT_STREQ(photocd_message(image.get()), photocd_status_text(PHOTOCD_ERROR_NOT_OPEN));
  ASSERT_EQ(photocd_open_path(image.get(), (kSamples + "/landscape.pcd").c_str()), PHOTOCD_OK);
  ASSERT_EQ(photocd_set_level(image.get(), PHOTOCD_LEVEL_BASE), PHOTOCD_OK);
  const struct {
    photocd_layout layout;
    size_t rowBytes;
  } cases[] = {{{PHOTOCD_RGB, 8, 0, 768 * 3}, 768 * 3},
               {{PHOTOCD_BGR, 8, 1, 768 * 3 + 9}, 768 * 3},
               {{PHOTOCD_RGBA, 16, 1, 768 * 8 + 2}, 768 * 8}};
  for (const auto& c : cases) {
    const size_t stride = c.layout.stride, size = 511 * stride + c.rowBytes;
    EXPECT_EQ(photocd_image_size(image.get(), &c.layout), size) << stride;
    EXPECT_STREQ(photocd_message(image.get()), "");
    std::vector<uint8_t> buffer(size + 1, 0x5A);
    EXPECT_EQ(photocd_read_image_sized(image.get(), buffer.data(), size - 1, &c.layout), PHOTOCD_ERROR_SMALL_BUFFER);
    EXPECT_EQ(std::string(photocd_message(image.get())),
              "512 rows take " + std::to_string(size) + " bytes, the buffer holds " + std::to_string(size - 1));
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 0x5A), static_cast<ptrdiff_t>(buffer.size())) << "written";
    ASSERT_EQ(photocd_read_image_sized(image.get(), buffer.data(), size, &c.layout), PHOTOCD_OK);
    EXPECT_EQ(buffer.back(), 0x5A) << "past the last row";
    const std::vector<uint8_t> whole = readAll(image.get(), c.layout);
    ASSERT_EQ(whole.size(), 512 * stride);
    for (size_t row = 0; row < 512; ++row) {
      ASSERT_TRUE(std::equal(buffer.begin() + row * stride, buffer.begin() + row * stride + c.rowBytes,
                             whole.begin() + row * stride))
          << "row " << row << " of a plain read";
    }
    // A strip of three rows from row 7 needs two strides and a row.
    const size_t strip = 2 * stride + c.rowBytes;
    EXPECT_EQ(photocd_read_rows_sized(image.get(), 7, 3, buffer.data(), strip - 1, &c.layout), PHOTOCD_ERROR_SMALL_BUFFER);
    EXPECT_EQ(photocd_read_rows_sized(image.get(), 7, 3, buffer.data(), strip, &c.layout), PHOTOCD_OK);
  }
  const photocd_layout shortStride{PHOTOCD_RGB, 8, 0, 768 * 3 - 1};
  EXPECT_EQ(photocd_image_size(image.get(), &shortStride), 0u);
  EXPECT_STREQ(photocd_message(image.get()), "a row takes 2304 bytes, the stride is 2303");
  EXPECT_EQ(photocd_image_size(image.get(), nullptr), 0u);
  EXPECT_EQ(photocd_read_image_sized(image.get(), nullptr, 1 << 20, &rgb), PHOTOCD_ERROR_BUFFER);
}

// Any number of threads reads the same bytes as one: a 16Base picture turned upright (its
// rows gathered from stored columns) and one as stored, whole and in strips that start on
// either row of a pair, in both orders and depths.
TEST(CApiRows, AnyNumberOfThreadsReadsTheSameRows) {
  for (const char* name : {"portrait-16base.pcd", "landscape-16base.pcd"}) {
    const std::vector<uint8_t> file = readFile(std::string(PHOTOCD_TEST_DATA) + "/hires/" + name);
    std::vector<std::vector<uint8_t>> reads[3];
    const unsigned threadCounts[] = {1, 0, 2};
    for (int t = 0; t < 3; ++t) {
      Handle image = create();
      ASSERT_EQ(photocd_set_threads(image.get(), threadCounts[t]), PHOTOCD_OK);
      ASSERT_EQ(photocd_open_memory(image.get(), file.data(), file.size()), PHOTOCD_OK);
      photocd_info info;
      ASSERT_EQ(photocd_get_info(image.get(), &info), PHOTOCD_OK);
      ASSERT_EQ(info.level, PHOTOCD_LEVEL_16BASE);
      for (const photocd_layout& layout : {photocd_layout{PHOTOCD_RGB, 8, 0, info.width * 3},
                                           photocd_layout{PHOTOCD_BGR, 16, 1, info.width * 6 + 4}}) {
        reads[t].push_back(readAll(image.get(), layout));
        for (const auto& [first, count] : {std::pair{7u, 1001u}, std::pair{130u, 2u}, std::pair{1u, info.height - 1}}) {
          std::vector<uint8_t> strip(layout.stride * count, 0x5A);
          ASSERT_EQ(photocd_read_rows(image.get(), first, count, strip.data(), &layout), PHOTOCD_OK);
          reads[t].push_back(std::move(strip));
        }
      }
    }
    for (int t = 1; t < 3; ++t) {
      ASSERT_EQ(reads[t].size(), reads[0].size());
      for (size_t k = 0; k < reads[0].size(); ++k) {
        EXPECT_TRUE(reads[t][k] == reads[0][k]) << name << ", read " << k << " on " << threadCounts[t] << " threads";
      }
    }
  }
}

// The level asked for, or the highest below it the file offers; a file's highest by default.
TEST(CApiRows, LevelsAsAskedOrTheHighestOffered) {
  const std::vector<uint8_t> full = readFile(kSamples + "/landscape.pcd");
  // The same file cut after Base: it names 16Base but offers Base at most.
  const std::vector<uint8_t> cut(full.begin(), full.begin() + 0xC0000);
  struct Case {
    const std::vector<uint8_t>* file;
    int asked;  // -1: the default
    int presented;
    uint32_t width;
  };
  const Case cases[] = {{&full, -1, PHOTOCD_LEVEL_16BASE, 3072}, {&full, PHOTOCD_LEVEL_BASE4, PHOTOCD_LEVEL_BASE4, 384},
                        {&full, PHOTOCD_LEVEL_4BASE, PHOTOCD_LEVEL_4BASE, 1536}, {&cut, -1, PHOTOCD_LEVEL_BASE, 768},
                        {&cut, PHOTOCD_LEVEL_4BASE, PHOTOCD_LEVEL_BASE, 768}, {&cut, PHOTOCD_LEVEL_BASE16, PHOTOCD_LEVEL_BASE16, 192}};
  for (const Case& c : cases) {
    Handle image = create();
    if (c.asked >= 0) {
      ASSERT_EQ(photocd_set_level(image.get(), c.asked), PHOTOCD_OK);
    }
    ASSERT_EQ(photocd_open_memory(image.get(), c.file->data(), c.file->size()), PHOTOCD_OK);
    photocd_info info;
    ASSERT_EQ(photocd_get_info(image.get(), &info), PHOTOCD_OK);
    EXPECT_EQ(info.level, c.presented) << "asked " << c.asked;
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.highest_level, c.file == &full ? PHOTOCD_LEVEL_16BASE : PHOTOCD_LEVEL_BASE);
    EXPECT_EQ(info.stored_level, PHOTOCD_LEVEL_16BASE);
  }
}

// The smallest level that covers a size, upright or as stored.
TEST(CApiRows, LevelCoveringASize) {
  Handle image = create();
  int level = -1;
  EXPECT_EQ(photocd_level_covering(image.get(), 1, 1, &level), PHOTOCD_ERROR_NOT_OPEN);
  ASSERT_EQ(photocd_open_path(image.get(), (kSamples + "/portrait-ccw.pcd").c_str()), PHOTOCD_OK);
  const struct {
    uint32_t width, height;
    int upright, level;
  } cases[] = {{1, 1, 1, PHOTOCD_LEVEL_BASE16},   {128, 192, 1, PHOTOCD_LEVEL_BASE16}, {192, 128, 1, PHOTOCD_LEVEL_BASE4},
               {192, 128, 0, PHOTOCD_LEVEL_BASE16}, {256, 171, 1, PHOTOCD_LEVEL_BASE4}, {512, 768, 1, PHOTOCD_LEVEL_BASE},
               {768, 512, 1, PHOTOCD_LEVEL_4BASE},  {2048, 3072, 1, PHOTOCD_LEVEL_16BASE}, {9999, 1, 1, PHOTOCD_LEVEL_16BASE}};
  for (const auto& c : cases) {
    ASSERT_EQ(photocd_set_orientation(image.get(), c.upright), PHOTOCD_OK);
    ASSERT_EQ(photocd_level_covering(image.get(), c.width, c.height, &level), PHOTOCD_OK);
    EXPECT_EQ(level, c.level) << c.width << " x " << c.height << (c.upright ? " upright" : " stored");
  }
  EXPECT_EQ(photocd_level_covering(image.get(), 1, 1, nullptr), PHOTOCD_ERROR_ARGUMENT);
}

// Settings changed after the open apply from the next read on: the rows are the core's in
// that rendering, and with the orientation off, the stored rows of a portrait picture.
TEST(CApiRows, SettingsApplyToTheNextRead) {
  const std::vector<uint8_t> file = readFile(kSamples + "/portrait-cw.pcd");
  Handle image = create();
  ASSERT_EQ(photocd_open_memory(image.get(), file.data(), file.size()), PHOTOCD_OK);
  const photocd_layout layout{PHOTOCD_BGR, 8, 1, 768 * 3};
  ASSERT_EQ(photocd_set_level(image.get(), PHOTOCD_LEVEL_BASE), PHOTOCD_OK);
  for (const auto& [setting, rendering] : {std::pair{PHOTOCD_HIGHLIGHTS_CLIP, pcd::Rendering::Clip},
                                           std::pair{PHOTOCD_HIGHLIGHTS_FULL, pcd::Rendering::Full},
                                           std::pair{PHOTOCD_HIGHLIGHTS_KEEP, pcd::Rendering::Keep}}) {
    ASSERT_EQ(photocd_set_highlights(image.get(), setting), PHOTOCD_OK);
    EXPECT_EQ(readAll(image.get(), {PHOTOCD_BGR, 8, 1, 512 * 3}),
              coreRows(file, pcd::Level::Base, rendering, pcd::Depth::Bytes).rows);
  }
  ASSERT_EQ(photocd_set_orientation(image.get(), 0), PHOTOCD_OK);
  photocd_info info;
  ASSERT_EQ(photocd_get_info(image.get(), &info), PHOTOCD_OK);
  EXPECT_EQ(info.width, 768u);
  EXPECT_EQ(info.height, 512u);
  EXPECT_EQ(info.rotation, 3);
  std::vector<uint8_t> stored = file;
  stored[0x800 + 1538] &= 0xFC;  // the same file stored upright
  EXPECT_EQ(readAll(image.get(), layout), coreRows(stored, pcd::Level::Base, pcd::Rendering::Keep, pcd::Depth::Bytes).rows);
}

// A rotation set turns the picture clockwise from as stored, whatever its header says: the
// rows are the core's for the file whose header says that turn, through opens, and the level
// covering a size follows the turn.
TEST(CApiRows, RotationSetTurnsFromAsStored) {
  const std::vector<uint8_t> file = readFile(kSamples + "/portrait-cw.pcd");
  const struct {
    int degrees;
    uint8_t code;
    uint32_t width, height;
    int coveringLandscapeBase16;  // the level covering 192 x 128
  } cases[] = {{0, 0, 768, 512, PHOTOCD_LEVEL_BASE16},
               {90, 3, 512, 768, PHOTOCD_LEVEL_BASE4},
               {180, 2, 768, 512, PHOTOCD_LEVEL_BASE16},
               {270, 1, 512, 768, PHOTOCD_LEVEL_BASE4},
               {PHOTOCD_ROTATE_AUTO, 3, 512, 768, PHOTOCD_LEVEL_BASE4}};
  Handle image = create();
  EXPECT_EQ(photocd_set_rotation(image.get(), 45), PHOTOCD_ERROR_ARGUMENT);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    ASSERT_EQ(photocd_set_rotation(image.get(), c.degrees), PHOTOCD_OK);
    ASSERT_EQ(photocd_open_memory(image.get(), file.data(), file.size()), PHOTOCD_OK);
    ASSERT_EQ(photocd_set_level(image.get(), PHOTOCD_LEVEL_BASE), PHOTOCD_OK);
    int level = -1;
    ASSERT_EQ(photocd_level_covering(image.get(), 192, 128, &level), PHOTOCD_OK);
    EXPECT_EQ(level, c.coveringLandscapeBase16);
    photocd_info info;
    ASSERT_EQ(photocd_get_info(image.get(), &info), PHOTOCD_OK);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    std::vector<uint8_t> relabelled = file;
    relabelled[0x800 + 1538] = static_cast<uint8_t>((relabelled[0x800 + 1538] & 0xFC) | c.code);
    EXPECT_EQ(readAll(image.get(), {PHOTOCD_BGR, 8, 1, c.width * 3}),
              coreRows(relabelled, pcd::Level::Base, pcd::Rendering::Keep, pcd::Depth::Bytes).rows);
  }
}

}  // namespace
}  // namespace photocd::test
