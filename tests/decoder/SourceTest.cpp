// How the decoder uses its byte source and reports progress: each byte read at most once,
// nothing past the end, I/O failures sticky, progress calls bounded.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Fixtures.h"
#include "pcd/Layout.h"

namespace {

using pcd::Error;
using pcd::Level;

// Serves a pac from memory, keeps a count per byte of how often it was read, and fails
// every read that touches [failFrom, end).
class WatchedSource final : public pcd::ByteSource {
 public:
  explicit WatchedSource(const std::vector<uint8_t>& pac, uint64_t failFrom = UINT64_MAX)
      : memory_(pac.data(), pac.size()), reads_(pac.size(), 0), failFrom_(failFrom) {}

  uint64_t size() const override { return memory_.size(); }
  bool read(uint64_t offset, void* dst, size_t n) override {
    ++calls;
    EXPECT_LE(offset + n, memory_.size()) << "read past the end";
    if (offset + n > failFrom_ || !memory_.read(offset, dst, n)) return false;
    for (size_t i = 0; i < n; ++i) ++reads_[offset + i];
    return true;
  }

  // Bytes read once, and bytes read more than once.
  std::pair<size_t, size_t> tally() const {
    size_t once = 0, again = 0;
    for (const uint8_t count : reads_) {
      once += count == 1;
      again += count > 1;
    }
    return {once, again};
  }

  int calls = 0;

 private:
  pcd::MemorySource memory_;
  std::vector<uint8_t> reads_;
  uint64_t failFrom_;
};

TEST(Source, HeaderOnOpenLevelOnFirstReadEachByteOnce) {
  const std::vector<uint8_t> pac = pcd::test::scenePac("gradient", 3);
  WatchedSource source(pac);
  pcd::Image image;
  ASSERT_EQ(image.open(source, Level::BaseOver4), Error::Ok);
  EXPECT_EQ(source.tally(), std::make_pair(size_t{pcd::layout::kHeaderBytes}, size_t{0}));

  std::vector<uint8_t> line(image.width() * 3);
  for (int pass = 0; pass < 2; ++pass) {
    for (int16_t row = 0; row < static_cast<int16_t>(image.height()); ++row) {
      ASSERT_EQ(image.read({row, 0, static_cast<int16_t>(row + 1), 511}, line.data(), line.size()), Error::Ok);
    }
  }
  EXPECT_EQ(source.tally(), std::make_pair(size_t{pcd::layout::kHeaderBytes} + pcd::geometry(Level::BaseOver4).bytes(),
                                           size_t{0}));
}

TEST(Source, FailedReadsAreReportedAndSticky) {
  const std::vector<uint8_t> pac = pcd::test::scenePac("gradient", 0);
  uint8_t row[768 * 3];
  {
    WatchedSource source(pac, 100);
    pcd::Image image;
    EXPECT_EQ(image.open(source, Level::Base), Error::Unreadable);
    EXPECT_FALSE(image.isOpen());
  }
  // The level is fetched a part at a time and decoded as it comes: failing in the first
  // part and in the last, after most of the level was decoded, is the same failure.
  const pcd::LevelGeometry base = pcd::geometry(Level::Base);
  for (const uint64_t failFrom : {uint64_t{base.offset} + 1000, base.end() - 1000}) {
    SCOPED_TRACE("failing from " + std::to_string(failFrom));
    WatchedSource source(pac, failFrom);
    pcd::Image image;
    ASSERT_EQ(image.open(source, Level::Base), Error::Ok);
    EXPECT_EQ(image.read({0, 0, 1, 767}, row, sizeof row), Error::Unreadable);
    const int calls = source.calls;
    EXPECT_EQ(image.read({0, 0, 1, 767}, row, sizeof row), Error::Unreadable);
    EXPECT_EQ(source.calls, calls) << "a failed image must not go back to its source";
  }
}

struct Recorder {
  std::vector<std::pair<uint32_t, uint32_t>> calls;
  pcd::Progress progress() {
    return {[](void* self, uint32_t done, uint32_t total) { static_cast<Recorder*>(self)->calls.emplace_back(done, total); },
            this};
  }
};

TEST(Progress, StartsAtZeroEndsAtTotalAtMostOncePerPercent) {
  const std::vector<uint8_t> pac = pcd::test::scenePac("gradient", 0);
  pcd::MemorySource source(pac.data(), pac.size());
  pcd::Image image;
  ASSERT_EQ(image.open(source, Level::Base), Error::Ok);
  std::vector<uint8_t> pixels(768 * 512 * 3);

  static const struct {
    const char* label;
    pcd::Rect rect;
    uint32_t total;  // rows written
  } kReads[] = {
      {"first read decodes the level", {0, 0, 512, 767}, 512},
      {"cached whole level", {0, 0, 512, 767}, 512},
      {"one row", {7, 0, 8, 767}, 1},
      {"clipped at the bottom", {500, 0, 600, 767}, 12},
  };
  for (const auto& r : kReads) {
    SCOPED_TRACE(r.label);
    Recorder recorder;
    ASSERT_EQ(image.read(r.rect, pixels.data(), 768 * 3, recorder.progress()), Error::Ok);
    ASSERT_GE(recorder.calls.size(), 2u);
    EXPECT_LE(recorder.calls.size(), 102u);
    EXPECT_EQ(recorder.calls.front(), std::make_pair(0u, r.total));
    EXPECT_EQ(recorder.calls.back(), std::make_pair(r.total, r.total));
    for (size_t i = 1; i < recorder.calls.size(); ++i) {
      EXPECT_EQ(recorder.calls[i].second, r.total);
      EXPECT_LT(recorder.calls[i - 1].first, recorder.calls[i].first);
    }
  }

  Recorder recorder;
  EXPECT_EQ(image.read({600, 0, 700, 767}, pixels.data(), 768 * 3, recorder.progress()), Error::BadRect);
  EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace
