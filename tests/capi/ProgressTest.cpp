// Progress in order from 0 to the total, and a cancel that stops a read and leaves the
// handle usable.
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CapiTestSupport.h"

namespace photocd::test {
namespace {

struct Watch {
  std::vector<std::pair<uint32_t, uint32_t>> calls;
  int64_t cancelFrom = -1;  // the first call with at least these rows done asks to stop; -1 never
};

int watch(void* context, uint32_t done, uint32_t total) {
  auto* w = static_cast<Watch*>(context);
  w->calls.emplace_back(done, total);
  return w->cancelFrom >= 0 && done >= w->cancelFrom;
}

class Progress : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(photocd_open_path(image.get(), PHOTOCD_SAMPLES "/landscape.pcd"), PHOTOCD_OK);
    ASSERT_EQ(photocd_set_progress(image.get(), watch, &w), PHOTOCD_OK);
  }
  int read() { return photocd_read_image(image.get(), rows.data(), &layout); }

  Handle image = create();
  Watch w;
  const photocd_layout layout{PHOTOCD_RGB, 8, 0, 3072 * 3};
  std::vector<uint8_t> rows = std::vector<uint8_t>(size_t{3072} * 3 * 2048);
};

// On one thread the decode of 16Base reports as it goes; on several, the calls come as the
// reading thread gets to run between the helpers' work, but in the same order and bounds.
TEST_F(Progress, RisesFromZeroToTheTotal) {
  for (const unsigned threads : {1u, 0u}) {
    ASSERT_EQ(photocd_set_threads(image.get(), threads), PHOTOCD_OK);
    ASSERT_EQ(photocd_open_path(image.get(), PHOTOCD_SAMPLES "/landscape.pcd"), PHOTOCD_OK);
    w = Watch{};
    ASSERT_EQ(read(), PHOTOCD_OK);
    if (threads == 1) EXPECT_GE(w.calls.size(), 10u);
    EXPECT_LE(w.calls.size(), 103u);
    EXPECT_EQ(w.calls.front(), std::make_pair(0u, 2048u));
    EXPECT_EQ(w.calls.back(), std::make_pair(2048u, 2048u));
    for (size_t i = 1; i < w.calls.size(); ++i) {
      EXPECT_LE(w.calls[i - 1].first, w.calls[i].first);
      EXPECT_EQ(w.calls[i].second, 2048u);
    }
  }
}

// Stopped at the start, half way through, and at the last call: each read gives the cancel,
// and the next read gives the whole picture; on one thread and on several, whose calls come
// as the threads' work does.
TEST_F(Progress, CancelStopsTheReadAndTheNextOneSucceeds) {
  std::vector<uint8_t> expected;
  {
    Handle other = create();
    ASSERT_EQ(photocd_open_path(other.get(), PHOTOCD_SAMPLES "/landscape.pcd"), PHOTOCD_OK);
    expected = readAll(other.get(), layout);
  }
  for (const auto& [threads, from] : {std::pair{1u, 0}, std::pair{1u, 1024}, std::pair{1u, 2048},
                                      std::pair{0u, 0}, std::pair{0u, 1024}, std::pair{0u, 2048}}) {
    ASSERT_EQ(photocd_set_threads(image.get(), threads), PHOTOCD_OK);
    ASSERT_EQ(photocd_open_path(image.get(), PHOTOCD_SAMPLES "/landscape.pcd"), PHOTOCD_OK);
    w = Watch{{}, from};
    EXPECT_EQ(read(), PHOTOCD_ERROR_CANCELLED) << "stopped from row " << from << " on " << threads << " threads";
    EXPECT_STREQ(photocd_message(image.get()), "cancelled");
    ASSERT_FALSE(w.calls.empty());
    EXPECT_GE(w.calls.back().first, static_cast<uint32_t>(from));
    for (size_t k = 0; k + 1 < w.calls.size(); ++k) {
      EXPECT_LT(w.calls[k].first, static_cast<uint32_t>(from)) << "no call after the cancel";
    }
    w = Watch{};
    ASSERT_EQ(read(), PHOTOCD_OK) << photocd_message(image.get());
    EXPECT_EQ(rows, expected);
  }
}

}  // namespace
}  // namespace photocd::test
