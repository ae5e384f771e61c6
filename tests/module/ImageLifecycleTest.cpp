// The image record's lifecycle against the scripted library: what each operation asks of
// the library, what it leaves in the host's variables, and how it treats bad handles.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ImageRecord.h"
#include "ModuleFixture.h"

class ImageLifecycleTest : public ModuleTest {};

TEST_F(ImageLifecycleTest, InitOpensTheHostsNameAndHandsOverARecord) {
  // The array has to outlive the record, which keeps this pointer and not the text.
  const char name[] = "C:\\photos\\img0001.pcd";
  HGLOBAL handle = nullptr;
  // Four different numbers, so the record's words show which argument went where.
  ASSERT_EQ(pcd.init_image(name, &handle, 3, 4, 5, 6), 1);
  ASSERT_NE(handle, nullptr);

  const std::vector<ScriptedCall> log = calls();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].kind, Kind::kOpen);
  EXPECT_EQ(log[0].args[0], reinterpret_cast<uintptr_t>(name)) << "the host's value, not a copy";
  EXPECT_STREQ(log[0].fileName, name);

  EXPECT_EQ(GlobalSize(handle), 32u);
  EXPECT_EQ(GlobalFlags(handle) & GMEM_LOCKCOUNT, 0u) << "left unlocked";
  const auto* record = static_cast<const uint32_t*>(GlobalLock(handle));
  // The record is eight 32-bit words. Word 1 holds the third argument (3), word 2 the sixth (6)
  // and word 3 the fourth (4); the fifth (5) is not stored. The last word is the library's image
  // handle.
  const uint32_t expected[8] = {reinterpret_cast<uintptr_t>(name), 3, 6, 4, 0, 0, 0, 0x1000};
  EXPECT_EQ(std::vector<uint32_t>(record, record + 8), std::vector<uint32_t>(expected, expected + 8));
  GlobalUnlock(handle);
  EXPECT_EQ(pcd.close_image(handle), 1);
}

TEST_F(ImageLifecycleTest, InitRefusedLeavesNothingBehind) {
  script().openStatus = 7;
  HGLOBAL handle = reinterpret_cast<HGLOBAL>(0x5A5A5A5A);
  EXPECT_EQ(pcd.init_image("bad.pcd", &handle, 0, 0, 0, 0), 0);
  // A refused open leaves the host's variable as it was, unlike a failed allocation, which sets it
  // to null.
  EXPECT_EQ(handle, reinterpret_cast<HGLOBAL>(0x5A5A5A5A));
  EXPECT_EQ(errorText(), "Cannot open file.");
  EXPECT_EQ(callKinds(), (std::vector<int32_t>{Kind::kOpen}));
}

TEST_F(ImageLifecycleTest, CloseKeepClosesOnceAndOpenReopensTheSameName) {
  const char name[] = "again.pcd";
  HGLOBAL handle = openImage(name);
  ASSERT_EQ(pcd.set_row(handle, 42), 1);
  EXPECT_EQ(pcd.close_keep(handle), 1);
  // The second call finds no open image and still succeeds. The log below has one close for the
  // two calls.
  EXPECT_EQ(pcd.close_keep(handle), 1);
  EXPECT_EQ(pcd.open(handle, 0), 1);

  const std::vector<ScriptedCall> log = calls();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].kind, Kind::kClose);
  EXPECT_EQ(log[1].args[0], 0x1000u);
  EXPECT_EQ(log[2].kind, Kind::kOpen);
  // The reopen passes the very pointer given to init_image, so the host must keep the name alive
  // as long as the record.
  EXPECT_EQ(log[2].args[0], reinterpret_cast<uintptr_t>(name));

  const auto* record = static_cast<const ImageRecord*>(GlobalLock(handle));
  EXPECT_EQ(record->currentRow, 42) << "the row position survives a reopen";
  // A new library handle, one above the first, has replaced the closed one.
  EXPECT_EQ(record->pcdImage, 0x1001u);
  GlobalUnlock(handle);
  pcd.close_image(handle);
}

TEST_F(ImageLifecycleTest, OpenWhileOpenClosesTheEarlierImageFirst) {
  HGLOBAL handle = openImage();
  EXPECT_EQ(pcd.open(handle, 0), 1);
  const std::vector<ScriptedCall> log = calls();
  // The order is open, close, open: the old handle goes back before the new one is asked for, so
  // no library image is left without an owner.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].kind, Kind::kClose);
  EXPECT_EQ(log[1].args[0], 0x1000u);
  EXPECT_EQ(log[2].kind, Kind::kOpen);
  pcd.close_image(handle);
}

TEST_F(ImageLifecycleTest, FailedReopenLeavesNoImageToClose) {
  HGLOBAL handle = openImage();
  pcd.close_keep(handle);
  script().openStatus = 1;
  script().storeOnFailure = 0xBAD;  // what a library may leave behind on failure
  EXPECT_EQ(pcd.open(handle, 0), 0);
  EXPECT_EQ(errorText(), "Cannot open file.");
  const auto* record = static_cast<const ImageRecord*>(GlobalLock(handle));
  // The module must store 0 here and not the 0xBAD the library left, because a nonzero value would
  // be passed to the library by the next close.
  EXPECT_EQ(record->pcdImage, 0u);
  GlobalUnlock(handle);

  const size_t before = calls().size();
  // Both closes succeed on a record without an image, and neither adds to the log.
  EXPECT_EQ(pcd.close_keep(handle), 1);
  EXPECT_EQ(pcd.close_image(handle), 1);
  EXPECT_EQ(calls().size(), before) << "the library never sees a handle it did not give";
}

TEST_F(ImageLifecycleTest, CloseImageClosesAnImageStillOpen) {
  HGLOBAL open = openImage();
  EXPECT_EQ(pcd.close_image(open), 1);
  EXPECT_EQ(callKinds(), (std::vector<int32_t>{Kind::kOpen, Kind::kClose}));
  EXPECT_EQ(calls()[1].args[0], 0x1000u);

  HGLOBAL kept = openImage();
  pcd.close_keep(kept);
  EXPECT_EQ(pcd.close_image(kept), 1);
  // The second image adds one open and one close, and that close came from close_keep; close_image
  // then frees the record without asking the library again.
  EXPECT_EQ(callKinds(),
            (std::vector<int32_t>{Kind::kOpen, Kind::kClose, Kind::kOpen, Kind::kClose}));
}

TEST_F(ImageLifecycleTest, SetRowStoresAnyValueUnchecked) {
  HGLOBAL handle = openImage();
  // Negative values and both ends of the range come back exactly, so nothing is clamped or cut to
  // 16 bits.
  for (int32_t row : {0, 1, -1, 65535, 65536, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(pcd.set_row(handle, row), 1);
    const auto* record = static_cast<const ImageRecord*>(GlobalLock(handle));
    EXPECT_EQ(record->currentRow, row);
    GlobalUnlock(handle);
  }
  EXPECT_EQ(pcd.img_name(handle, 0x1234), 1);
  // Neither set_row nor img_name goes to the library; the open is still the one entry in the log.
  EXPECT_EQ(callKinds(), (std::vector<int32_t>{Kind::kOpen}));
  pcd.close_image(handle);
}

// Every operation that takes an image handle, called with one that cannot be locked.
TEST_F(ImageLifecycleTest, InvalidHandlesAreRefusedWithoutTouchingAnything) {
  // A handle that was real once: closing the image has freed its block, so it can no longer be
  // locked.
  HGLOBAL freed = openImage();
  pcd.close_image(freed);
  const struct {
    const char* label;
    HGLOBAL handle;
  } handles[] = {
      {"zero", nullptr},
      {"freed", freed},
      {"never a handle", reinterpret_cast<HGLOBAL>(0x13572468)},
  };
  ImageInfo info;
  ProgressRecord progress{};
  char buffer[16];
  // Wrapping the calls in one signature lets the loops below try all 7 operations on all 3
  // handles. The pointers passed along are real ones, so the handle is the one thing wrong.
  const std::pair<const char*, std::function<int32_t(HGLOBAL)>> operations[] = {
      {"open", [&](HGLOBAL h) { return pcd.open(h, 0); }},
      {"close_keep", [&](HGLOBAL h) { return pcd.close_keep(h); }},
      {"close_image", [&](HGLOBAL h) { return pcd.close_image(h); }},
      {"img_name", [&](HGLOBAL h) { return pcd.img_name(h, 0); }},
      {"set_row", [&](HGLOBAL h) { return pcd.set_row(h, 1); }},
      {"buildDIBhead", [&](HGLOBAL h) { return pcd.buildDIBhead(h, &info); }},
      {"read_rows", [&](HGLOBAL h) { return pcd.read_rows(h, buffer, 1, 16, 0, &progress); }},
  };
  for (const auto& handle : handles) {
    for (const auto& operation : operations) {
      SCOPED_TRACE(std::string(handle.label) + " to " + operation.first);
      // A different failure first, so the handle's own error is seen replacing it.
      script().openStatus = 1;
      HGLOBAL none = nullptr;
      pcd.init_image("missing.pcd", &none, 0, 0, 0, 0);
      // Starts again with an empty call log and the default answers. Otherwise the refused open
      // above would still be in the log, and the check that it is empty would fail.
      restartScript(library(), defaultScript());
      memset(&info, 0xA5, sizeof info);
      memset(buffer, 0xA5, sizeof buffer);
      EXPECT_EQ(operation.second(handle.handle), 8);
      EXPECT_EQ(errorText(), "Invalid image handle.");
      EXPECT_TRUE(calls().empty());
      // The pattern from the fill is still there, so the handle was checked before anything was
      // written to the host's memory.
      EXPECT_EQ(info.bitmapHeader, reinterpret_cast<BITMAPINFOHEADER*>(0xA5A5A5A5));
      EXPECT_EQ(buffer[0], static_cast<char>(0xA5));
    }
  }
}
