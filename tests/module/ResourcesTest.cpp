// The module's string table and version resource, read back through the Windows API.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ModuleFixture.h"
#include "TestPaths.h"

namespace {

// An id with no string gives an empty result, because LoadStringA then returns 0 and the text is
// built with length 0.
std::string loadString(UINT id) {
  char text[256] = {};
  const int length = LoadStringA(ModuleTest::module(), id, text, sizeof text);
  return std::string(text, length > 0 ? length : 0);
}

// Reads the version resource from the file by path, not through the loaded module. An empty vector
// is the one sign of failure: the size query returns 0 when there is no version resource to read,
// and a failed second call clears the block.
std::vector<BYTE> versionBlock() {
  const std::string path = besideExecutable("PX31PCD.dil");
  DWORD ignored = 0;
  std::vector<BYTE> block(GetFileVersionInfoSizeA(path.c_str(), &ignored));
  if (block.empty() || !GetFileVersionInfoA(path.c_str(), 0, block.size(), block.data()))
    block.clear();
  return block;
}

// VerQueryValueA hands back a pointer into the block, so the text is copied out before returning.
// The marker "<missing>" keeps an absent key distinct from a key whose value is empty.
std::string versionString(std::vector<BYTE>& block, const std::string& key) {
  void* value = nullptr;
  UINT length = 0;
  const std::string path = "\\StringFileInfo\\040904E4\\" + key;
  if (!VerQueryValueA(block.data(), path.c_str(), &value, &length) || !value) return "<missing>";
  return static_cast<const char*>(value);
}

// The keys of the string table block, in stored order. The version block is a tree of
// nodes { WORD length; WORD valueLength; WORD type; WCHAR key[]; padding; value; children };
// GetFileVersionInfoA returns it in its 32-bit (wide) form.
std::vector<std::string> stringKeysInOrder(const std::vector<BYTE>& block) {
  // Rounds up to a multiple of four: 38 becomes 40, and 40 stays 40.
  auto align4 = [](size_t offset) { return (offset + 3) & ~size_t{3}; };
  // Skips the three leading WORDs, then takes the low byte of each wide character, which is enough
  // for ASCII keys. `end` receives the aligned offset after the terminator. For VS_VERSION_INFO at
  // offset 0, the 15 characters end at 36, the terminator at 38, and `end` is 40.
  auto keyAt = [&](size_t offset, size_t& end) {
    std::string key;
    size_t at = offset + 6;
    for (; block[at] || block[at + 1]; at += 2) key += static_cast<char>(block[at]);
    end = align4(at + 2);
    return key;
  };
  // A node's length covers its children but not the padding behind it, so the loops below align
  // after adding it.
  auto lengthAt = [&](size_t offset) { return *reinterpret_cast<const WORD*>(&block[offset]); };

  std::vector<std::string> keys;
  size_t childrenStart = 0;
  keyAt(0, childrenStart);  // VS_VERSION_INFO
  // The root's value is the 52-byte fixed part, so with its key ending at 40 the children start at
  // 92.
  childrenStart = align4(childrenStart + sizeof(VS_FIXEDFILEINFO));
  for (size_t info = childrenStart; info < lengthAt(0); info = align4(info + lengthAt(info))) {
    size_t tableStart = 0;
    if (keyAt(info, tableStart) != "StringFileInfo") continue;
    size_t valueStart = 0;
    keyAt(tableStart, valueStart);  // 040904E4
    // Only the first table inside StringFileInfo is walked.
    const size_t tableEnd = tableStart + lengthAt(tableStart);
    for (size_t value = valueStart; value < tableEnd; value = align4(value + lengthAt(value))) {
      size_t ignored = 0;
      keys.push_back(keyAt(value, ignored));
    }
  }
  return keys;
}

}  // namespace

class ResourcesTest : public ModuleTest {};

TEST_F(ResourcesTest, StringTableHoldsErrorTextsAndFilter) {
  const struct {
    UINT id;
    const char* text;
  } cases[] = {
      {1, "Cannot open file."},
      {2, "Error reading from file."},
      {3, "Unable to allocate memory for image."},
      {4, "Invalid image handle."},
      {1000, "Photo CD~*.pcd~"},
  };
  for (const auto& entry : cases) EXPECT_EQ(loadString(entry.id), entry.text) << entry.id;
  EXPECT_EQ(loadString(0), "");
}

TEST_F(ResourcesTest, VersionFixedPart) {
  std::vector<BYTE> block = versionBlock();
  ASSERT_FALSE(block.empty());
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00020000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00020000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00000001u);
  EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
  EXPECT_EQ(fixed->dwFileFlags, 0x0Au);
  EXPECT_EQ(fixed->dwFileOS, 0x1u);
  EXPECT_EQ(fixed->dwFileType, 2u);
  EXPECT_EQ(fixed->dwFileSubtype, 0u);
  EXPECT_EQ(fixed->dwFileDateMS, 0u);
  EXPECT_EQ(fixed->dwFileDateLS, 0u);

  WORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length));
  // Four bytes are exactly one language and code page pair, the same pair that names the table in
  // versionString's path.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 0x04E4);
}

TEST_F(ResourcesTest, VersionStringsInOrder) {
  std::vector<BYTE> block = versionBlock();
  ASSERT_FALSE(block.empty());
  const struct {
    const char* key;
    const char* value;
  } fixedValues[] = {
      {"FileDescription", "Pixelon Photo CD File Reader"},
      {"FileVersion", "2, 0, 0, 1"},
      {"InternalName", "PIXELON"},
      {"OriginalFilename", "PCD.DIL"},
      {"ProductName", "Pixelon Image Processing Toolkit"},
      {"ProductVersion", "2.00.1"},
  };
  for (const auto& entry : fixedValues) EXPECT_EQ(versionString(block, entry.key), entry.value);
  for (const char* key : {"CompanyName", "LegalCopyright", "LegalTrademarks"})
    EXPECT_NE(versionString(block, key), "<missing>") << key;

  // VerQueryValueA finds strings by name and can't show their order, hence the walk over the raw
  // block.
  EXPECT_EQ(stringKeysInOrder(block),
            (std::vector<std::string>{"CompanyName", "FileDescription", "FileVersion",
                                      "InternalName", "LegalCopyright", "LegalTrademarks",
                                      "OriginalFilename", "ProductName", "ProductVersion"}));
}
