#include <gtest/gtest.h>

#include "CodePage.h"

namespace {

// The test programs carry the program's manifest: if the platform honours it, the ANSI code
// page is UTF-8 and any file name passes through the A functions and the module.
TEST(CodePage, TheManifestMakesUtf8TheAnsiCodePage) { EXPECT_EQ(GetACP(), UINT{CP_UTF8}); }

TEST(CodePage, RoundTrips) {
  struct Case {
    const wchar_t* wide;
    UINT codePage;
    const char* bytes;
  };
  const Case cases[] = {
      {L"", CP_UTF8, ""},
      {L"a.pcd", 1252, "a.pcd"},
      {L"caf\u00e9.pcd", 1252, "caf\xe9.pcd"},
      {L"caf\u00e9.pcd", CP_UTF8, "caf\xc3\xa9.pcd"},
      {L"\u0444\u043e\u0442\u043e.pcd", CP_UTF8, "\xd1\x84\xd0\xbe\xd1\x82\xd0\xbe.pcd"},
      {L"\u5199\u771f.pcd", CP_UTF8, "\xe5\x86\x99\xe7\x9c\x9f.pcd"},
      {L"\xd83d\xde00.pcd", CP_UTF8, "\xf0\x9f\x98\x80.pcd"},  // U+1F600, a surrogate pair
      {L"\u0444\u043e\u0442\u043e.pcd", CP_ACP, "\xd1\x84\xd0\xbe\xd1\x82\xd0\xbe.pcd"},
  };
  for (const Case& c : cases) {
    std::string bytes;
    EXPECT_TRUE(fromWide(c.wide, c.codePage, bytes)) << c.bytes;
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(toWide(c.bytes, c.codePage), c.wide) << c.bytes;
  }
}

// A name the code page cannot hold would reach the file system as another name ("????.pcd").
TEST(CodePage, RefusesWhatTheCodePageCannotHold) {
  const std::pair<const wchar_t*, UINT> cases[] = {
      {L"\u0444\u043e\u0442\u043e.pcd", 1252},
      {L"\u5199\u771f.pcd", 1252},
      {L"\xd83d\xde00.pcd", 1252},
      {L"\x0100.pcd", 1252},     // A with macron: best fit would make it A
      {L"\xd83d.pcd", CP_UTF8},  // a lone surrogate
  };
  for (const auto& [wide, codePage] : cases) {
    std::string bytes;
    EXPECT_FALSE(fromWide(wide, codePage, bytes)) << codePage << " " << bytes;
  }
}

}  // namespace
