// Malformed files through the whole chain: every truncation of a writer-made pac at a
// sector boundary, and a fixed, seeded set of one-byte mutations, each read through the
// module and our library. The host gets the rows the decoder core makes of the same bytes,
// or the documented failure; never a crash or a hang, and no image is left open.
#include <gtest/gtest.h>

#include "Chain.h"
#include "LibraryFixture.h"
#include "Mutations.h"

namespace {

constexpr pcd::Level kLevels[] = {pcd::Level::Base16, pcd::Level::Base4, pcd::Level::Base};
constexpr int32_t kStrips[] = {1, 16, 37, 1000};

// Rewrites one byte of the file in place, so that one file serves every mutation.
void rewriteByte(const std::string& path, uint32_t offset, uint8_t value) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  OVERLAPPED at{};
  at.Offset = offset;
  EXPECT_TRUE(WriteFile(file, &value, 1, &written, &at) && written == 1);
  CloseHandle(file);
}

}  // namespace

class MalformedFilesTest : public ChainTest {
 protected:
  void expectAsCore(const std::string& path, const std::vector<uint8_t>& bytes, size_t size, pcd::Level level,
                    int32_t strip) {
    presentLevel(level);
    EXPECT_EQ(convert(path.c_str(), strip), coreConversion(bytes.data(), size, level));
    EXPECT_EQ(openImages(), 0u);
  }
};

TEST_F(MalformedFilesTest, EveryTruncationAtASectorBoundary) {
  const std::vector<uint8_t> pac = readBytes(writePac("whole.pcd", markerPicture(768, 512), 0));
  ASSERT_EQ(pac.size(), 0xC0000u);
  for (size_t length = 0; length <= pac.size(); length += 2048) {
    const std::string path = writeBytes("truncated.pcd", {pac.begin(), pac.begin() + length});
    for (const pcd::Level level : kLevels) {
      SCOPED_TRACE("length " + std::to_string(length) + ", level " + std::to_string(static_cast<int>(level)));
      expectAsCore(path, pac, length, level, kStrips[length / 2048 % 4]);
    }
  }
}

TEST_F(MalformedFilesTest, SeededBitFlipsAndOverwrites) {
  std::vector<uint8_t> pac = readBytes(writePac("original.pcd", markerPicture(512, 768), 3));
  const std::string path = writeBytes("mutated.pcd", pac);
  const std::vector<Mutation> mutations = seededMutations(pac);
  ASSERT_GE(mutations.size(), 1000u);
  for (size_t i = 0; i < mutations.size(); ++i) {
    const Mutation& mutation = mutations[i];
    SCOPED_TRACE(mutation.label);
    const uint8_t original = pac[mutation.offset];
    pac[mutation.offset] = mutation.value;
    rewriteByte(path, mutation.offset, mutation.value);
    expectAsCore(path, pac, pac.size(), mutation.level, kStrips[i % 4]);
    pac[mutation.offset] = original;
    rewriteByte(path, mutation.offset, original);
  }
}
