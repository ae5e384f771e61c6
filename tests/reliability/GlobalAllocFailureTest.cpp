// The module's GlobalAlloc made to fail at each of its allocations in turn, through the
// whole chain: a host's whole use of one image, run again with the next allocation failing
// until a run gets past them all. Our library's count of open images shows what the module
// closed.
#include <gtest/gtest.h>

#include <cstring>

#include "Chain.h"
#include "LibraryFixture.h"
#include "ModuleGlobalMemory.h"

namespace {

const char kNoMemory[] = "Unable to allocate memory for image.";

}  // namespace

class GlobalAllocFailureTest : public ChainTest {
 protected:
  // Whether the call made the chosen allocation fail.
  template <typename Call>
  bool failsAllocation(ModuleGlobalMemory& memory, Call call) {
    const bool before = memory.failed();
    call();
    return memory.failed() && !before;
  }

  // Builds a header; when its allocation fails, checks the documented failure instead.
  void header(ModuleGlobalMemory& memory, HGLOBAL handle) {
    ImageInfo info;
    memset(&info, 0xA5, sizeof info);
    int32_t result = 0;
    if (failsAllocation(memory, [&] { result = pcd.buildDIBhead(handle, &info); })) {
      EXPECT_EQ(result, 6);
      EXPECT_EQ(errorText(), kNoMemory);
      ImageInfo untouched;
      memset(&untouched, 0xA5, sizeof untouched);
      EXPECT_EQ(memcmp(&info, &untouched, sizeof info), 0) << "info untouched";
      return;
    }
    ASSERT_EQ(result, 1);
    EXPECT_EQ(info.width, 192);
    EXPECT_EQ(info.height, 128);
    memory.freeHeader(info.bitmapHeader);
  }

  void readSome(HGLOBAL handle) {
    std::vector<uint8_t> rows(576 * 8);
    EXPECT_EQ(pcd.set_row(handle, 100), 1);
    EXPECT_EQ(pcd.read_rows(handle, rows.data(), 8, 576, 0, nullptr), 1);
  }
};

TEST_F(GlobalAllocFailureTest, EachAllocationFailsInTurn) {
  presentLevel(pcd::Level::BaseOver16);
  const std::string path = writePac("allocations.pcd", markerPicture(768, 512), 0);
  ModuleGlobalMemory memory(module());
  ASSERT_TRUE(memory.active());

  // Bounded, so that a module allocating without end fails the test instead of hanging it.
  long failing = 1;
  for (; failing <= 10; ++failing) {
    SCOPED_TRACE("allocation " + std::to_string(failing) + " fails");
    // A different failure first, so that each text is seen replacing it.
    HGLOBAL none = nullptr;
    ASSERT_EQ(pcd.init_image("missing.pcd", &none, 0, 0, 0, 0), 0);
    memory.failAllocation(failing);
    const long before = memory.allocations();

    HGLOBAL handle = reinterpret_cast<HGLOBAL>(0x5A5A5A5A);
    int32_t result = 0;
    if (failsAllocation(memory, [&] { result = pcd.init_image(path.c_str(), &handle, 0, 0, 0, 0); })) {
      EXPECT_EQ(result, 6);
      EXPECT_EQ(handle, nullptr);
      EXPECT_EQ(errorText(), kNoMemory);
      EXPECT_EQ(openImages(), 0u) << "the library image is closed again";
      EXPECT_EQ(memory.live(), 0u);
      continue;
    }
    ASSERT_EQ(result, 1);
    EXPECT_EQ(openImages(), 1u);
    header(memory, handle);
    readSome(handle);
    EXPECT_EQ(pcd.close_keep(handle), 1);
    EXPECT_EQ(openImages(), 0u);
    EXPECT_EQ(pcd.open(handle, 0), 1);
    EXPECT_EQ(openImages(), 1u);
    header(memory, handle);
    readSome(handle);
    EXPECT_EQ(pcd.close_image(handle), 1);
    EXPECT_EQ(openImages(), 0u);
    EXPECT_EQ(memory.live(), 0u) << "every block the module allocated is freed";

    if (!memory.failed()) {
      // The record and the two headers.
      EXPECT_EQ(memory.allocations() - before, 3);
      break;
    }
  }
  EXPECT_EQ(failing, 4) << "three allocations failed in turn, then a clean run";
}
