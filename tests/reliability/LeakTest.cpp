// Ten thousand cycles of a host's whole use of an image, and ten thousand failed opens:
// afterwards the module's global memory blocks, our library's open images, the process's
// kernel handles, its heap bytes in use and its private bytes are where they were after a
// warm-up.
//
// Under Wine, GetProcessHandleCount answers 0 and PrivateUsage stays 0, so kernel handles
// are measured by the value the next new handle gets (the lowest free slot, which only
// rises while handles leak) and private bytes by PagefileUsage, the process's commit
// charge, which Windows reports as the same figure as PrivateUsage. Private bytes grow by
// whole pages only once the heaps' free space is used up, so the bytes in use in every
// heap of the process are counted too, which shows a leak of a few bytes a cycle.
#include <gtest/gtest.h>
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "Chain.h"
#include "LibraryFixture.h"
#include "ModuleGlobalMemory.h"

namespace {

constexpr int kCycles = 10000;
// Enough for the heaps to reach their working size.
constexpr int kWarmUp = 200;
// Growth that is not a leak: heaps and free lists settling after the warm-up. A leak of
// even 8 bytes a cycle would be 80 KB in use.
constexpr SIZE_T kPrivateBytesAllowance = 64 * 1024;
constexpr SIZE_T kHeapBytesAllowance = 4 * 1024;

struct Usage {
  size_t globalBlocks;
  uint32_t openImages;
  uintptr_t nextHandle;
  SIZE_T heapBytes;
  SIZE_T privateBytes;
};

SIZE_T heapBytesInUse() {
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
  heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
  SIZE_T inUse = 0;
  for (const HANDLE heap : heaps) {
    HeapLock(heap);
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heap, &entry))
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) inUse += entry.cbData;
    HeapUnlock(heap);
  }
  return inUse;
}

uintptr_t nextHandleValue() {
  const HANDLE probe = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  EXPECT_NE(probe, nullptr);
  CloseHandle(probe);
  return reinterpret_cast<uintptr_t>(probe);
}

}  // namespace

class LeakTest : public ChainTest {
 protected:
  Usage measure(const ModuleGlobalMemory& memory) const {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    EXPECT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters));
    EXPECT_GT(counters.PagefileUsage, 0u);
    return {memory.live(), openImages(), nextHandleValue(), heapBytesInUse(), counters.PagefileUsage};
  }

  // Runs the cycle kCycles times after the warm-up and compares what it left.
  // The cycle frees the headers it gets through the watcher it is given.
  void expectNoGrowth(const char* what, const std::function<void(ModuleGlobalMemory&)>& cycle) {
    ModuleGlobalMemory memory(module());
    ASSERT_TRUE(memory.active());
    for (int i = 0; i < kWarmUp && !HasFatalFailure(); ++i) cycle(memory);
    const Usage before = measure(memory);
    for (int i = 0; i < kCycles && !HasFatalFailure(); ++i) cycle(memory);
    const Usage after = measure(memory);
    std::printf("%s, %d cycles: global blocks %zu -> %zu, open images %u -> %u, next handle %#x -> %#x, "
                "heap bytes %lu -> %lu, private bytes %lu -> %lu\n",
                what, kCycles, before.globalBlocks, after.globalBlocks, before.openImages, after.openImages,
                static_cast<unsigned>(before.nextHandle), static_cast<unsigned>(after.nextHandle),
                static_cast<unsigned long>(before.heapBytes), static_cast<unsigned long>(after.heapBytes),
                static_cast<unsigned long>(before.privateBytes), static_cast<unsigned long>(after.privateBytes));
    EXPECT_EQ(after.globalBlocks, before.globalBlocks);
    EXPECT_EQ(after.openImages, before.openImages);
    EXPECT_EQ(after.nextHandle, before.nextHandle);
    EXPECT_LE(after.heapBytes, before.heapBytes + kHeapBytesAllowance);
    EXPECT_LE(after.privateBytes, before.privateBytes + kPrivateBytesAllowance);
  }
};

TEST_F(LeakTest, WholeCyclesLeaveNothingBehind) {
  presentLevel(pcd::Level::BaseOver16);
  const std::string path = writePac("cycles.pcd", markerPicture(768, 512), 0);
  std::vector<uint8_t> rows(576 * 16);
  expectNoGrowth("init, header, read, close_keep, open, close_image", [&](ModuleGlobalMemory& memory) {
    HGLOBAL handle = nullptr;
    ASSERT_EQ(pcd.init_image(path.c_str(), &handle, 0, 0, 0, 0), 1);
    ImageInfo info{};
    ASSERT_EQ(pcd.buildDIBhead(handle, &info), 1);
    ASSERT_EQ(pcd.set_row(handle, 64), 1);
    ASSERT_EQ(pcd.read_rows(handle, rows.data(), 16, 576, 0, nullptr), 1);
    ASSERT_EQ(pcd.close_keep(handle), 1);
    ASSERT_EQ(pcd.open(handle, 0), 1);
    ASSERT_EQ(pcd.close_image(handle), 1);
    memory.freeHeader(info.bitmapHeader);
  });
}

TEST_F(LeakTest, FailedOpensLeaveNothingBehind) {
  const std::vector<uint8_t> pac = readBytes(writePac("whole.pcd", markerPicture(768, 512), 0));
  // Refused at each depth: the file missing, its header wrong, its levels cut short.
  const std::string paths[] = {writeBytes("gone.pcd", {}) + ".missing",
                               writeBytes("not-a-pac.pcd", std::vector<uint8_t>(pac.size(), 0x5A)),
                               writeBytes("short.pcd", {pac.begin(), pac.end() - 2048})};
  int i = 0;
  expectNoGrowth("failed opens", [&](ModuleGlobalMemory&) {
    HGLOBAL handle = reinterpret_cast<HGLOBAL>(0x5A5A5A5A);
    ASSERT_EQ(pcd.init_image(paths[i++ % 3].c_str(), &handle, 0, 0, 0, 0), 0);
    ASSERT_EQ(handle, reinterpret_cast<HGLOBAL>(0x5A5A5A5A));
  });
}
