// Rectangles against a 128 x 192 presented level (Base/16 turned a quarter): what is
// written, what is clipped, what fails, and that nothing outside the caller's lines changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "fixtures.h"

namespace {

using pcd::Error;
using pcd::Rect;

constexpr int16_t kWidth = 128, kHeight = 192;
// Three bytes a pixel without padding: 384. The reference picture is indexed with this stride.
constexpr size_t kFullLine = kWidth * 3;
// Fill bytes placed before and after the caller's lines, to show writes outside them.
constexpr size_t kGuard = 64;
// The gradient decodes to values within about 35..220, so this fill is never a pixel.
constexpr uint8_t kFill = 0xEE;

// In rect, bottom is exclusive and right inclusive. rows and columns count what is left after
// clipping to the image and to the line's whole pixels; both are 0 when the call fails.
struct Case {
  const char* label;
  Rect rect;
  size_t lineBytes;
  Error error;
  uint32_t rows, columns;  // written
};

// For {180, 100, 200, 200}, rows 180 to 191 and columns 100 to 127 remain, 12 by 28, while the
// lines stay 101 pixels apart. A line of 100 * 3 + 2 bytes takes 100 pixels and its last two bytes
// must keep the fill. With lines of half the size_t range, three of them overflow the address
// arithmetic.
constexpr Case kCases[] = {
    {"whole image", {0, 0, kHeight, kWidth - 1}, kFullLine, Error::Ok, 192, 128},
    {"first row", {0, 0, 1, kWidth - 1}, kFullLine, Error::Ok, 1, 128},
    {"last row", {kHeight - 1, 0, kHeight, kWidth - 1}, kFullLine, Error::Ok, 1, 128},
    {"inside, left > 0", {10, 5, 20, 100}, 96 * 3, Error::Ok, 10, 96},
    {"single pixel at the far corner", {kHeight - 1, kWidth - 1, kHeight, kWidth - 1}, 3, Error::Ok, 1, 1},
    {"past bottom and right: clipped", {180, 100, 200, 200}, 101 * 3, Error::Ok, 12, 28},
    {"largest rectangle: clipped", {0, 0, INT16_MAX, INT16_MAX}, kFullLine, Error::Ok, 192, 128},
    {"line narrower than the image", {0, 0, kHeight, kWidth - 1}, 100 * 3 + 2, Error::Ok, 192, 100},
    {"padded line", {3, 0, 7, kWidth - 1}, kFullLine + 4, Error::Ok, 4, 128},
    {"line of one pixel", {0, 7, 2, kWidth - 1}, 3, Error::Ok, 2, 1},
    {"starts below the image", {kHeight, 0, kHeight + 5, kWidth - 1}, kFullLine, Error::BadRect, 0, 0},
    {"starts right of the image", {0, kWidth, 10, kWidth + 5}, kFullLine, Error::BadRect, 0, 0},
    {"negative top", {-1, 0, 10, kWidth - 1}, kFullLine, Error::BadRect, 0, 0},
    {"negative left", {0, -1, 10, kWidth - 1}, kFullLine, Error::BadRect, 0, 0},
    {"no rows", {10, 0, 10, kWidth - 1}, kFullLine, Error::BadRect, 0, 0},
    {"bottom above top", {10, 0, 5, kWidth - 1}, kFullLine, Error::BadRect, 0, 0},
    {"right before left", {0, 10, 10, 9}, kFullLine, Error::BadRect, 0, 0},
    {"line too short for a pixel", {0, 0, 10, kWidth - 1}, 2, Error::BadBuffer, 0, 0},
    {"lines beyond the address space", {0, 0, 3, kWidth - 1}, std::numeric_limits<size_t>::max() / 2,
     Error::BadBuffer, 0, 0},
};

class Rectangles : public ::testing::Test {
 protected:
  void SetUp() override {
    pac_ = pcd::test::scenePac("gradient", 1);
    reference_ = pcd::test::decodeAll(pac_, pcd::Level::Base16);
    ASSERT_EQ(reference_.width, uint32_t(kWidth));
    ASSERT_EQ(reference_.height, uint32_t(kHeight));
    source_ = pcd::MemorySource(pac_.data(), pac_.size());
    ASSERT_EQ(image_.open(source_, pcd::Level::Base16), Error::Ok);
  }

  // Bytes, source and image are all members, so they last through the test body, and the image,
  // declared last, is destroyed first.
  std::vector<uint8_t> pac_;
  pcd::test::Decoded reference_;
  pcd::MemorySource source_{nullptr, 0};
  pcd::Image image_;
};

TEST_F(Rectangles, WriteExactlyTheClippedPixels) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // A failing call gets a small buffer: it must not write at all.
    const bool ok = c.error == Error::Ok;
    // Sized by the rectangle before clipping, so that rows written past the image's edge land in
    // the buffer and are seen. The largest rectangle takes 32767 * 384 = 12582528 bytes.
    const size_t lines = ok ? size_t(c.rect.bottom - c.rect.top) : 1;
    const size_t body = ok ? lines * c.lineBytes : 16;
    std::vector<uint8_t> buffer(kGuard + body + kGuard, kFill);
    ASSERT_EQ(image_.read(c.rect, buffer.data() + kGuard, c.lineBytes), c.error);

    size_t wrong = 0;
    for (size_t at = 0; at < buffer.size(); ++at) {
      int want = kFill;
      if (at >= kGuard && at < kGuard + body) {
        // A failing case has rows 0, so its whole buffer must still hold the fill. The division
        // needs lineBytes above 0, which each entry in the table keeps.
        const size_t line = (at - kGuard) / c.lineBytes, byte = (at - kGuard) % c.lineBytes;
        if (line < c.rows && byte < size_t{c.columns} * 3) {
          want = reference_.bgr[(size_t(c.rect.top) + line) * kFullLine + size_t(c.rect.left) * 3 + byte];
        }
      }
      // Only the first mismatch is printed; later ones are just counted.
      if (buffer[at] != want && wrong++ == 0) ADD_FAILURE() << "first wrong byte at offset " << at - kGuard;
    }
    EXPECT_EQ(wrong, 0u);
  }
}

TEST_F(Rectangles, NullBufferFails) {
  EXPECT_EQ(image_.read({0, 0, 1, kWidth - 1}, nullptr, kFullLine), Error::BadBuffer);
}

}  // namespace
