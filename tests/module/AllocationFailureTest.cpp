// The module's global memory allocations made to fail, through its import address table.
#include <gtest/gtest.h>

#include <cstring>

#include "ImageRecord.h"
#include "ImportPatch.h"
#include "ModuleFixture.h"

namespace {

// Fails the way the real GlobalAlloc does, with a null result and the last error set, whatever
// size is asked for.
HGLOBAL WINAPI failingGlobalAlloc(UINT, SIZE_T) {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return nullptr;
}

}  // namespace

class AllocationFailureTest : public ModuleTest {};

TEST_F(AllocationFailureTest, InitWithoutMemoryClosesTheLibraryImage) {
  // A value that is neither null nor a real handle, so the null seen below must have been written
  // by the module.
  HGLOBAL handle = reinterpret_cast<HGLOBAL>(0x5A5A5A5A);
  {
    // The inner block ends the patch's life before the checks below run.
    ImportPatch patch(module(), "KERNEL32.dll", "GlobalAlloc",
                      reinterpret_cast<void*>(failingGlobalAlloc));
    ASSERT_TRUE(patch.active());
    EXPECT_EQ(pcd.init_image("image.pcd", &handle, 0, 0, 0, 0), 6);
  }
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(errorText(), "Unable to allocate memory for image.");
  // The library had opened the image before the allocation failed, so the module must give it
  // back; 0x1000 is the handle that open returned.
  ASSERT_EQ(callKinds(), (std::vector<int32_t>{Kind::kOpen, Kind::kClose}));
  EXPECT_EQ(calls()[1].args[0], 0x1000u);
}

TEST_F(AllocationFailureTest, HeaderWithoutMemoryLeavesInfoAndRecordAlone) {
  HGLOBAL handle = openImage();
  ImageInfo info;
  // The same fill goes into a second struct below, so one memcmp shows whether any byte was
  // written.
  memset(&info, 0xA5, sizeof info);
  {
    ImportPatch patch(module(), "KERNEL32.dll", "GlobalAlloc",
                      reinterpret_cast<void*>(failingGlobalAlloc));
    ASSERT_TRUE(patch.active());
    EXPECT_EQ(pcd.buildDIBhead(handle, &info), 6);
  }
  EXPECT_EQ(errorText(), "Unable to allocate memory for image.");
  ImageInfo untouched;
  memset(&untouched, 0xA5, sizeof untouched);
  EXPECT_EQ(memcmp(&info, &untouched, sizeof info), 0);
  // A lock count of 0 shows that the failing path still unlocked the record.
  EXPECT_EQ(GlobalFlags(handle) & GMEM_LOCKCOUNT, 0u);
  const auto* record = static_cast<const ImageRecord*>(GlobalLock(handle));
  EXPECT_EQ(record->width, 0);
  EXPECT_EQ(record->rowStride, 0);
  GlobalUnlock(handle);
  EXPECT_EQ(callKinds(), (std::vector<int32_t>{Kind::kOpen})) << "no size call without a header";
  pcd.close_image(handle);
}
