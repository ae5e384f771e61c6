// PXDLbuildDIBhead: the header built from the library's size, the host's ImageInfo and the
// record's width, height and row stride.
#include <gtest/gtest.h>

#include <cstring>

#include "ImageRecord.h"
#include "ModuleFixture.h"

// Holds one image per test: build opens it and leaves it in handle_, and TearDown closes whatever
// is still there. A test that closes the image itself must set handle_ back to null.
class BitmapHeaderTest : public ModuleTest {
 protected:
  void TearDown() override {
    if (handle_) pcd.close_image(handle_);
  }

  // Builds a header for an image the library reports as width x height.
  ImageInfo build(int16_t width, int16_t height) {
    // The rectangle's order is top, left, bottom, right, so the height comes before the width.
    script().size = PcdRect{0, 0, height, width};
    handle_ = openImage();
    ImageInfo info;
    // The fill makes fields the module leaves alone recognisable afterwards.
    memset(&info, 0xA5, sizeof info);
    EXPECT_EQ(pcd.buildDIBhead(handle_, &info), 1);
    return info;
  }

  // Returns a copy taken under the lock, so the caller holds no pointer into the block and the
  // lock count is back where it was.
  ImageRecord record() {
    ImageRecord copy = *static_cast<const ImageRecord*>(GlobalLock(handle_));
    GlobalUnlock(handle_);
    return copy;
  }

  HGLOBAL handle_ = nullptr;
};

TEST_F(BitmapHeaderTest, DescribesA24BitImageOfTheLibrarysSize) {
  const ImageInfo info = build(768, 512);
  const BITMAPINFOHEADER* header = info.bitmapHeader;
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->biSize, 40u);
  EXPECT_EQ(header->biWidth, 768);
  EXPECT_EQ(header->biHeight, 512);
  EXPECT_EQ(header->biPlanes, 1);
  EXPECT_EQ(header->biBitCount, 24);
  EXPECT_EQ(header->biCompression, static_cast<DWORD>(BI_RGB));
  EXPECT_EQ(header->biSizeImage, 0u);
  EXPECT_EQ(header->biXPelsPerMeter, 0);
  EXPECT_EQ(header->biYPelsPerMeter, 0);
  EXPECT_EQ(header->biClrUsed, 0u);
  EXPECT_EQ(header->biClrImportant, 0u);

  EXPECT_EQ(info.hostField, 0xA5A5A5A5u) << "the module writes only its four fields";
  EXPECT_EQ(info.reserved, 0u);
  EXPECT_EQ(info.width, 768);
  EXPECT_EQ(info.height, 512);

  // The header is a block of its own, handed over locked.
  const HGLOBAL block = GlobalHandle(header);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), sizeof(BITMAPINFOHEADER));
  // One lock is still held, which keeps the pointer in info usable; the host unlocks and frees the
  // block, as the end of this test does.
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 1u);

  const ImageRecord stored = record();
  EXPECT_EQ(stored.width, 768);
  EXPECT_EQ(stored.height, 512);
  // 768 * 3 = 2304 is already a multiple of 4, so no padding is added.
  EXPECT_EQ(stored.rowStride, 2304);
  EXPECT_EQ(callKinds(), (std::vector<int32_t>{Kind::kOpen, Kind::kSize}));
  EXPECT_EQ(calls()[1].args[0], 0x1000u);
  GlobalUnlock(block);
  GlobalFree(block);
}

TEST_F(BitmapHeaderTest, RowStrideAndSignExtensionByWidth) {
  // The strides follow (24 * width + 31) / 32 * 4 with division towards zero. Width 5 gives 151 /
  // 32 = 4, so 16 bytes; width -25536 gives -612833 / 32 = -19151, so -76604, where an arithmetic
  // shift would give -76608. Width -1 gives 7 / 32 = 0.
  const struct {
    int16_t width;
    int32_t biWidth;
    int32_t rowStride;
  } cases[] = {
      {0, 0, 0},     {1, 1, 4},     {4, 4, 12},          {5, 5, 16},
      {7, 7, 24},    {512, 512, 1536}, {32767, 32767, 98304},
      // A width past 32767 reaches the header through the sign extension.
      {static_cast<int16_t>(40000), -25536, -76604},
      {-1, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    // The height -2 checks that the height is sign-extended as well.
    const ImageInfo info = build(c.width, static_cast<int16_t>(-2));
    EXPECT_EQ(info.bitmapHeader->biWidth, c.biWidth);
    EXPECT_EQ(info.bitmapHeader->biHeight, -2);
    EXPECT_EQ(info.width, c.biWidth);
    EXPECT_EQ(info.height, -2);
    EXPECT_EQ(record().rowStride, c.rowStride);
    EXPECT_EQ(record().width, c.width);
    GlobalFree(GlobalHandle(info.bitmapHeader));
    pcd.close_image(handle_);
    // Without this TearDown would close the last image a second time.
    handle_ = nullptr;
  }
}

TEST_F(BitmapHeaderTest, EachCallHandsOverANewBlock) {
  const ImageInfo first = build(768, 512);
  // Width and height change places, so values left over from the first call cannot pass as the
  // second's.
  script().size = PcdRect{0, 0, 768, 512};
  ImageInfo second;
  ASSERT_EQ(pcd.buildDIBhead(handle_, &second), 1);
  EXPECT_NE(first.bitmapHeader, second.bitmapHeader);
  EXPECT_EQ(first.bitmapHeader->biWidth, 768) << "the first block is left alone";
  EXPECT_EQ(second.bitmapHeader->biWidth, 512);
  // The record follows the latest call: width 512 gives a stride of 1536.
  EXPECT_EQ(record().width, 512);
  EXPECT_EQ(record().height, 768);
  EXPECT_EQ(record().rowStride, 1536);
  GlobalFree(GlobalHandle(first.bitmapHeader));
  GlobalFree(GlobalHandle(second.bitmapHeader));
}

TEST_F(BitmapHeaderTest, FailedSizeCallDescribesAnEmptyImage) {
  // build still scripts 768 x 512, so the zeros below show that none of it reached the header. It
  // also expects the result 1: a failed size call does not make buildDIBhead fail.
  script().fillSize = false;
  script().sizeStatus = 1;
  const ImageInfo info = build(768, 512);
  EXPECT_EQ(info.bitmapHeader->biWidth, 0);
  EXPECT_EQ(info.bitmapHeader->biHeight, 0);
  EXPECT_EQ(record().rowStride, 0);
  GlobalFree(GlobalHandle(info.bitmapHeader));
}

TEST_F(BitmapHeaderTest, KeptImageStillAsksTheLibraryWithHandleZero) {
  handle_ = openImage();
  pcd.close_keep(handle_);
  ImageInfo info;
  ASSERT_EQ(pcd.buildDIBhead(handle_, &info), 1);
  EXPECT_EQ(calls().back().kind, Kind::kSize);
  // close_keep has cleared the library handle in the record, yet the size call is made and a
  // header is handed over.
  EXPECT_EQ(calls().back().args[0], 0u);
  GlobalFree(GlobalHandle(info.bitmapHeader));
}
