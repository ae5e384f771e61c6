// Rectangles against a 128 x 192 presented level (Base/16 turned a quarter), read as bytes
// and as words: what is written, what is clipped, what fails, and that nothing outside the
// caller's lines changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "Fixtures.h"

namespace {

using pcd::Error;
using pcd::Rect;

// Base/16 is stored 192 x 128, so the quarter turn swaps its sides. The type matches the values
// that go into a Rect.
constexpr int16_t kWidth = 128, kHeight = 192;
constexpr size_t kGuard = 64;
// The gradient decodes to values within about 35..220, so this fill is never a byte of an
// 8-bit pixel; a stray 16-bit write shows too, unless both its bytes happen to be 0xEE.
constexpr uint8_t kFill = 0xEE;
// Two such lines still fit in a size_t, three do not, which is why the case using this asks for
// three rows.
constexpr size_t kBeyondAddressSpace = std::numeric_limits<size_t>::max() / 2;

struct Case {
  const char* label;
  // Top, left, bottom, right, with bottom exclusive and right inclusive: {10, 5, 20, 100} spans 10
  // rows and 96 columns.
  Rect rect;
  // Kept in pixels so that one table serves both depths: 100 pixels and 2 bytes make 302 bytes at
  // 3 a pixel, 602 at 6. The 2 extra bytes are less than a pixel in either depth.
  size_t linePixels, lineExtraBytes;  // the line's bytes: this many pixels and bytes
  Error error;
  // What is left after clipping to the picture and to the line: {180, 100, 200, 200} leaves 192 -
  // 180 = 12 rows and 128 - 100 = 28 columns. Both are 0 where the call fails.
  uint32_t rows, columns;  // written
};

constexpr Case kCases[] = {
    {"whole image", {0, 0, kHeight, kWidth - 1}, kWidth, 0, Error::Ok, 192, 128},
    {"first row", {0, 0, 1, kWidth - 1}, kWidth, 0, Error::Ok, 1, 128},
    {"last row", {kHeight - 1, 0, kHeight, kWidth - 1}, kWidth, 0, Error::Ok, 1, 128},
    {"inside, left > 0", {10, 5, 20, 100}, 96, 0, Error::Ok, 10, 96},
    {"single pixel at the far corner", {kHeight - 1, kWidth - 1, kHeight, kWidth - 1}, 1, 0, Error::Ok, 1, 1},
    {"past bottom and right: clipped", {180, 100, 200, 200}, 101, 0, Error::Ok, 12, 28},
    {"largest rectangle: clipped", {0, 0, INT16_MAX, INT16_MAX}, kWidth, 0, Error::Ok, 192, 128},
    {"line narrower than the image", {0, 0, kHeight, kWidth - 1}, 100, 2, Error::Ok, 192, 100},
    {"padded line", {3, 0, 7, kWidth - 1}, kWidth, 4, Error::Ok, 4, 128},
    {"line of one pixel", {0, 7, 2, kWidth - 1}, 1, 0, Error::Ok, 2, 1},
    {"starts below the image", {kHeight, 0, kHeight + 5, kWidth - 1}, kWidth, 0, Error::BadRect, 0, 0},
    {"starts right of the image", {0, kWidth, 10, kWidth + 5}, kWidth, 0, Error::BadRect, 0, 0},
    {"negative top", {-1, 0, 10, kWidth - 1}, kWidth, 0, Error::BadRect, 0, 0},
    {"negative left", {0, -1, 10, kWidth - 1}, kWidth, 0, Error::BadRect, 0, 0},
    {"no rows", {10, 0, 10, kWidth - 1}, kWidth, 0, Error::BadRect, 0, 0},
    {"bottom above top", {10, 0, 5, kWidth - 1}, kWidth, 0, Error::BadRect, 0, 0},
    {"right before left", {0, 10, 10, 9}, kWidth, 0, Error::BadRect, 0, 0},
    {"line too short for a pixel", {0, 0, 10, kWidth - 1}, 0, 2, Error::BadBuffer, 0, 0},
    {"lines beyond the address space", {0, 0, 3, kWidth - 1}, 0, kBeyondAddressSpace, Error::BadBuffer, 0, 0},
};

class Rectangles : public ::testing::TestWithParam<pcd::Depth> {
 protected:
  // The file bytes must be in place before the source takes their pointer and size. A failed
  // assertion here keeps the test body from running.
  void SetUp() override {
    pac_ = pcd::test::scenePac("gradient", 1);
    reference_ = pcd::test::decodeAll(pac_, pcd::Level::BaseOver16, pcd::Rendering::Clip, GetParam());
    ASSERT_EQ(reference_.width, uint32_t(kWidth));
    ASSERT_EQ(reference_.height, uint32_t(kHeight));
    source_ = pcd::MemorySource(pac_.data(), pac_.size());
    ASSERT_EQ(image_.open(source_, pcd::Level::BaseOver16), Error::Ok);
  }

  Error read(const Rect& rect, uint8_t* buffer, size_t lineBytes) {
    return GetParam() == pcd::Depth::Bytes ? image_.read(rect, buffer, lineBytes)
                                           : image_.readWords(rect, buffer, lineBytes);
  }

  std::vector<uint8_t> pac_;
  pcd::test::Decoded reference_;
  pcd::MemorySource source_{nullptr, 0};
  pcd::Image image_;
};

TEST_P(Rectangles, WriteExactlyTheClippedPixels) {
  const size_t pixel = pcd::pixelBytes(GetParam()), fullLine = kWidth * pixel;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    const size_t lineBytes = c.linePixels * pixel + c.lineExtraBytes;
    // A failing call gets a small buffer: it must not write at all.
    const bool ok = c.error == Error::Ok;
    // Counted from the rectangle before clipping, so rows wrongly written past the picture's last
    // one land inside the buffer and are noticed. Failing cases can have a negative or empty span,
    // or a huge line, hence the fixed sizes for them.
    const size_t lines = ok ? size_t(c.rect.bottom - c.rect.top) : 1;
    const size_t body = ok ? lines * lineBytes : 16;
    std::vector<uint8_t> buffer(kGuard + body + kGuard, kFill);
    ASSERT_EQ(read(c.rect, buffer.data() + kGuard, lineBytes), c.error);

    size_t wrong = 0;
    for (size_t at = 0; at < buffer.size(); ++at) {
      int want = kFill;
      if (at >= kGuard && at < kGuard + body) {
        const size_t line = (at - kGuard) / lineBytes, byte = (at - kGuard) % lineBytes;
        if (line < c.rows && byte < size_t{c.columns} * pixel) {
          // The reference holds whole unpadded lines, so its rows step by fullLine while the
          // buffer's step by lineBytes. For the far corner pixel in bytes, 191 * 384 + 127 * 3 =
          // 73725, the last 3 of 73728 bytes.
          want = reference_.bgr[(size_t(c.rect.top) + line) * fullLine + size_t(c.rect.left) * pixel + byte];
        }
      }
      // Every mismatch is counted but only the first is reported, which keeps a shifted picture
      // from flooding the log.
      if (buffer[at] != want && wrong++ == 0) ADD_FAILURE() << "first wrong byte at offset " << at - kGuard;
    }
    EXPECT_EQ(wrong, 0u);
  }
}

// Rectangle and line length are both valid here, leaving the null pointer as the only cause of the
// error.
TEST_P(Rectangles, NullBufferFails) {
  EXPECT_EQ(read({0, 0, 1, kWidth - 1}, nullptr, size_t{kWidth} * pcd::pixelBytes(GetParam())), Error::BadBuffer);
}

INSTANTIATE_TEST_SUITE_P(Depths, Rectangles, testing::Values(pcd::Depth::Bytes, pcd::Depth::Words),
                         [](const testing::TestParamInfo<pcd::Depth>& depth) {
                           return std::string(depth.param == pcd::Depth::Bytes ? "Bytes" : "Words");
                         });

}  // namespace
