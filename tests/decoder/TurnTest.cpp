// A picture turned otherwise than its header says is the picture a header saying that turn
// presents, pixel for pixel: at a raw level and at coded ones, turned before the first read
// or after a read has decoded the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodedStream.h"
#include "Fixtures.h"
#include "pcd/ByteSource.h"

namespace {

using pcd::Error;
using pcd::Level;
using Bytes = std::vector<uint8_t>;

struct TurnCase {
  const char* name;
  Level level;
  // When set, the level is already decoded in the old orientation, so the turn must also take
  // effect on pixels the image holds.
  bool readFirst;  // a read decodes the level before the turn
  uint32_t threads;
};

// Both files are loaded on the first call, whichever level asks, and kept for the whole run, so
// the returned references stay valid. Coded levels come from the file with coded data, the others
// from a generated one.
const Bytes& picture(Level level) {
  static const Bytes raw = pcd::test::scenePac("marker", 1);
  static const Bytes coded = pcd::test::readFile(std::string(PCD_TEST_DATA) + "/hires/landscape-16base.pcd");
  return pcd::isCoded(level) ? coded : raw;
}

class Turn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Turn, PresentsWhatAHeaderOfThatTurnPresents) {
  const TurnCase& c = GetParam();
  for (uint8_t code = 0; code < 4; ++code) {
    SCOPED_TRACE("rotation code " + std::to_string(code));
    Bytes relabelled = picture(c.level);
    pcd::test::setRotation(relabelled, code);
    // The expected pixels come from a copy whose header is rewritten. The image under test opens
    // the unaltered bytes and is given the same code through turn().
    const pcd::test::Decoded want = pcd::test::decodeAll(relabelled, c.level);

    pcd::MemorySource source(picture(c.level).data(), picture(c.level).size());
    pcd::Image image;
    image.setThreads(c.threads);
    ASSERT_EQ(image.open(source, c.level), Error::Ok);
    std::vector<uint8_t> rows;
    // Takes the size afresh on each call, because a quarter turn swaps width and height between
    // the read before the turn and the one after. In the rectangle bottom is exclusive and right
    // inclusive, hence height but width - 1.
    const auto readAll = [&] {
      const size_t line = size_t{image.width()} * 3;
      rows.assign(line * image.height(), 0);
      const pcd::Rect all{0, 0, static_cast<int16_t>(image.height()), static_cast<int16_t>(image.width() - 1)};
      return image.read(all, rows.data(), line);
    };
    if (c.readFirst) {
      ASSERT_EQ(readAll(), Error::Ok);
    }
    ASSERT_EQ(image.turn(code), Error::Ok);
    EXPECT_EQ(image.rotation(), code);
    ASSERT_EQ(image.width(), want.width);
    ASSERT_EQ(image.height(), want.height);
    ASSERT_EQ(readAll(), Error::Ok);
    EXPECT_TRUE(rows == want.bgr);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, Turn,
                         ::testing::Values(TurnCase{"Base", Level::Base, false, 1},
                                           TurnCase{"BaseReadFirst", Level::Base, true, 1},
                                           TurnCase{"FourBase", Level::FourBase, false, 1},
                                           TurnCase{"SixteenBaseReadFirst", Level::SixteenBase, true, 1},
                                           TurnCase{"SixteenBaseReadFirstOnThreads", Level::SixteenBase, true, 4}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

// Code 3 is valid, so the refusal can only come from the image never having been opened.
TEST(Turn, AClosedImageHasNothingToTurn) {
  pcd::Image closed;
  EXPECT_EQ(closed.turn(3), Error::BadHandle);
}

}  // namespace
