// The per-thread error slot, its texts, and the fixed replies that never touch it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <vector>
#include <string>
#include <thread>

#include "ModuleFixture.h"

class ErrorSlotTest : public ModuleTest {};

TEST_F(ErrorSlotTest, FreshThreadHasNoErrorText) {
  // A starting value other than the expected one, so the empty text must come from the module.
  std::string text = "unchanged";
  int32_t result = 0;
  // The new thread has made no failing call. Joining it at once makes result and text ready to
  // read without a lock.
  std::thread([&] {
    char buffer[64];
    memset(buffer, 'x', sizeof buffer);
    result = pcd.error_string(buffer, sizeof buffer);
    text = buffer;
  }).join();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(text, "");
}

// A success does not clear the slot: the text of the first failure is still there after three
// calls that return 1.
TEST_F(ErrorSlotTest, FailureOutlastsLaterSuccesses) {
  EXPECT_EQ(pcd.close_keep(nullptr), 8);
  HGLOBAL handle = openImage();
  EXPECT_EQ(pcd.set_row(handle, 3), 1);
  EXPECT_EQ(pcd.close_image(handle), 1);
  EXPECT_EQ(errorText(), "Invalid image handle.");
}

TEST_F(ErrorSlotTest, EachThreadKeepsItsOwnLastFailure) {
  script().readStatus = 1;
  // Refuses this one name, so openImage below still succeeds while the third thread's init_image
  // fails.
  strcpy(script().refusedName, "missing.pcd");
  HGLOBAL image = openImage();
  char row[16];
  HGLOBAL none = nullptr;
  // Three different failures and one thread that does nothing; its empty text shows that the
  // others' errors do not leak into it.
  const std::function<void()> failures[] = {
      [&] { pcd.close_keep(nullptr); },
      [&] { pcd.read_rows(image, row, 1, sizeof row, 0, nullptr); },
      [&] { pcd.init_image("missing.pcd", &none, 0, 0, 0, 0); },
      [] {},
  };
  const char* expected[] = {"Invalid image handle.", "Error reading from file.",
                            "Cannot open file.", ""};
  std::string texts[4];
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&, i] {
      // Every thread has failed before any reads its text.
      failures[i]();
      // The counter works as a barrier. With one slot shared by the threads, all of them would
      // read the same text after it, and the comparison below would fail.
      ++failed;
      while (failed < 4) std::this_thread::yield();
      // Each thread writes its own element, and the main thread reads them after the joins, so no
      // lock is needed.
      texts[i] = errorText();
    });
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(texts[i], expected[i]) << "thread " << i;
  pcd.close_image(image);
}

TEST_F(ErrorSlotTest, ErrorTextIsCutToTheBuffer) {
  pcd.close_keep(nullptr);
  // One byte more than the size passed on: 7 characters and the terminator fill the 8, and the
  // ninth shows any overrun.
  char buffer[9];
  memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(pcd.error_string(buffer, 8), 1);
  EXPECT_STREQ(buffer, "Invalid");
  EXPECT_EQ(buffer[8], 'x');
}

TEST_F(ErrorSlotTest, NoBufferOrNoRoomWritesNothing) {
  pcd.close_keep(nullptr);
  char buffer[8];
  for (int32_t size : {0, -1, -100}) {
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(pcd.error_string(buffer, size), 1);
    // The buffer has no terminator when nothing is written, so all 8 bytes are compared by length.
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(8, 'x')) << size;
  }
  EXPECT_EQ(pcd.error_string(nullptr, 64), 1);
}

TEST_F(ErrorSlotTest, FixedRepliesAndTheirErrorSlot) {
  // Puts a known failure in the slot, so the check at the end can tell that none of the calls
  // between replaced or cleared it, not even those with an error result.
  pcd.close_keep(nullptr);
  EXPECT_EQ(pcd.verify_img(1, 2, 3), 2);
  EXPECT_EQ(pcd.escape(1, 2, 3, 4), 9);
  EXPECT_EQ(pcd.print(1, 2, 3, 4), 5);
  EXPECT_EQ(pcd.render(1, 2, 3, 4), 0);
  EXPECT_EQ(pcd.set_ext(reinterpret_cast<HGLOBAL>(0x12345678), "pcd"), 1);
  pcd.wep(0);
  EXPECT_STREQ(pcd.get_ver(), "PCD File Reader V1.0");
  // Compares addresses, not text: both calls must return the same string in memory.
  EXPECT_EQ(pcd.get_ver(), pcd.get_ver());
  EXPECT_EQ(errorText(), "Invalid image handle.");
  EXPECT_TRUE(calls().empty()) << "fixed replies never reach the library";
}
