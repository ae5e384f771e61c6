// The module reading through our library: the rows a host gets equal the decoder core's.
#include <gtest/gtest.h>

#include "LibraryFixture.h"
#include "TestPaths.h"

// Reads one picture stored upright and one stored with a rotation through the module, and expects
// the same bytes that coreRows gets straight from the core.
TEST_F(LibraryTest, ModuleDeliversTheCoresRows) {
  const HMODULE module = LoadLibraryA(besideExecutable("PX31PCD.dil").c_str());
  ASSERT_NE(module, nullptr);
  ModuleExports pcd{};
  ASSERT_TRUE(bindModuleExports(module, pcd));

  for (uint8_t rotation : {0, 3}) {
    SCOPED_TRACE(int{rotation});
    // The odd code 3 stands for a quarter turn, so its upright picture is 512 x 768; code 0 keeps
    // 768 x 512.
    const bool portrait = rotation & 1;
    const std::string path =
        writePac("module.pcd", markerPicture(portrait ? 512 : 768, portrait ? 768 : 512), rotation);

    HGLOBAL handle = nullptr;
    ASSERT_EQ(pcd.init_image(path.c_str(), &handle, 0, 0, 0, 0), 1);
    ImageInfo info{};
    ASSERT_EQ(pcd.buildDIBhead(handle, &info), 1);
    EXPECT_EQ(info.width, portrait ? 512 : 768);
    EXPECT_EQ(info.height, portrait ? 768 : 512);
    // Rounds the row up to whole 32-bit words, as a DIB needs: (24 * 768 + 31) / 32 * 4 = 2304.
    const size_t stride = (24 * info.width + 31) / 32 * 4;

    std::vector<uint8_t> rows(stride * info.height);
    // Both heights, 512 and 768, divide by 16, so the last strip ends exactly at the end of the
    // buffer.
    for (int32_t row = 0; row < info.height; row += 16) {
      ASSERT_EQ(pcd.set_row(handle, row), 1);
      ASSERT_EQ(pcd.read_rows(handle, rows.data() + row * stride, 16, stride, 0, nullptr), 1);
    }
    EXPECT_EQ(rows, coreRows(path, pcd::Level::Base, stride));

    EXPECT_EQ(pcd.close_keep(handle), 1);
    EXPECT_EQ(pcd.close_image(handle), 1);
    // The header is a separate global block that closing the image does not release; the host has
    // to free it.
    GlobalFree(GlobalHandle(info.bitmapHeader));
  }
  FreeLibrary(module);
}

TEST_F(LibraryTest, ModuleReportsTheLibrarysRefusals) {
  const HMODULE module = LoadLibraryA(besideExecutable("PX31PCD.dil").c_str());
  ASSERT_NE(module, nullptr);
  ModuleExports pcd{};
  ASSERT_TRUE(bindModuleExports(module, pcd));
  char text[64];

  HGLOBAL handle = nullptr;
  // One byte is too little for an image, so the library refuses the open and the module answers 0.
  EXPECT_EQ(pcd.init_image(writeBytes("tiny.pcd", {1}).c_str(), &handle, 0, 0, 0, 0), 0);
  pcd.error_string(text, sizeof text);
  EXPECT_STREQ(text, "Cannot open file.");

  const std::string path = writePac("refusal.pcd", markerPicture(768, 512), 0);
  ASSERT_EQ(pcd.init_image(path.c_str(), &handle, 0, 0, 0, 0), 1);
  std::vector<uint8_t> row(2304);
  // set_row accepts the value although the rows are 0 to 511; the refusal comes from read_rows.
  ASSERT_EQ(pcd.set_row(handle, 512), 1);  // past the last row
  EXPECT_EQ(pcd.read_rows(handle, row.data(), 1, 2304, 0, nullptr), 0);
  pcd.error_string(text, sizeof text);
  EXPECT_STREQ(text, "Error reading from file.");
  pcd.close_image(handle);
  FreeLibrary(module);
}
