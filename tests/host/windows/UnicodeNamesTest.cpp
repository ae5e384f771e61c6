// File names beyond any legacy code page through the whole chain: the program's arguments,
// the module and our library opening the input, the output's name on disk and the names
// printed, byte for byte in UTF-8.
#include "FileBytes.h"
#include "HostTest.h"

namespace {

struct Name {
  const char* utf8;
  const wchar_t* wide;  // the same name, spelled independently of any conversion
};

// The last name begins with a character beyond U+FFFF: four bytes in UTF-8, a surrogate pair in
// the wide spelling.
const Name kNames[] = {
    {u8"фото", L"\u0444\u043e\u0442\u043e"},
    {u8"写真", L"\u5199\u771f"},
    {u8"café", L"caf\u00e9"},
    {u8"😀 smile", L"\xd83d\xde00 smile"},
};

// Starts with one wide unit for each UTF-8 byte, which is enough because no sequence gives more
// units than it has bytes, then cuts to the count returned: "café" has 5 bytes and ends as 4
// units.
std::wstring wideOf(const std::string& utf8) {
  std::wstring wide(utf8.size(), L'\0');
  wide.resize(static_cast<size_t>(MultiByteToWideChar(
      CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], static_cast<int>(wide.size()))));
  return wide;
}

// Asks through the wide call, so that the answer does not hang on the process's code page, as that
// of pathExists() can.
bool existsAsNamed(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

using UnicodeNames = HostTest;

TEST_F(UnicodeNames, ConvertedBesideTheInput) {
  for (const Name& name : kNames) {
    const std::string stem = name.utf8;
    copySample("landscape.pcd", stem + ".pcd");
    const ProgramRun result = run({stem + ".pcd"});
    EXPECT_EQ(result.exitCode, 0u) << stem << ": " << result.err;
    EXPECT_EQ(result.out, stem + ".bmp\n");
    EXPECT_EQ(result.err, "1 converted, 0 failed\n") << stem;
    EXPECT_TRUE(existsAsNamed(wideOf(work.path()) + L"\\" + name.wide + L".bmp")) << stem;
    expectCoreBmp(work / (stem + ".bmp"), work / (stem + ".pcd"));
  }
}

TEST_F(UnicodeNames, IntoAFolderOfAnyName) {
  std::vector<std::string> args = {"-j", "2", "-o", u8"выход/写真"};
  for (const Name& name : kNames) {
    copySample("portrait-cw.pcd", std::string(name.utf8) + ".pcd");
    args.push_back(std::string(name.utf8) + ".pcd");
  }
  const ProgramRun result = run(args);
  // Stops here on failure, since the checks of each output below would only repeat it.
  ASSERT_EQ(result.exitCode, 0u) << result.err;
  for (const Name& name : kNames) {
    const std::string output = u8"выход/写真/" + std::string(name.utf8) + ".bmp";
    // Each name is looked for on its own, so the lines may come in any order.
    EXPECT_NE(result.out.find(output + "\n"), std::string::npos) << result.out;
    // The same path as output, with backslashes: Windows takes either separator.
    EXPECT_TRUE(existsAsNamed(wideOf(work.path()) + L"\\\x0432\x044b\x0445\x043e\x0434\\" +
                              L"\x5199\x771f\\" + name.wide + L".bmp"))
        << output;
    expectCoreBmp(work / output, work / (std::string(name.utf8) + ".pcd"));
  }
}

// A missing input comes before a good one, so the run has to go on after the failure: the good
// file is still converted, while the exit code becomes 1.
TEST_F(UnicodeNames, FailuresAndInfoNameTheFile) {
  copySample("landscape.pcd", u8"写真.pcd");
  const ProgramRun failed = run({u8"фото-нет.pcd", u8"写真.pcd"});
  EXPECT_EQ(failed.exitCode, 1u);
  EXPECT_EQ(failed.out, u8"写真.bmp\n");
  EXPECT_EQ(failed.err, openFailure(u8"фото-нет.pcd", missingFileReason()) + "\n1 converted, 1 failed\n");

  const ProgramRun info = run({"--info", u8"写真.pcd"});
  EXPECT_EQ(info.exitCode, 0u) << info.err;
  // The newline in front makes the name start its line, so a folder printed before it would fail
  // the check.
  EXPECT_NE(info.out.find(u8"\n写真.pcd: 3072 x 2048\n"), std::string::npos) << info.out;
}

}  // namespace
