// Texts from files as messages show them: a terminal's commands, NULs and bytes that are no
// UTF-8 escaped, the rest (other scripts' letters) kept, and a long text cut in its middle.
#include <gtest/gtest.h>

#include <string>

#include "pcd/ShownText.h"

namespace {

using namespace std::string_literals;

TEST(ShownText, EscapesWhatATerminalWouldObey) {
  const struct {
    const char* what;
    std::string text, shown;
  } cases[] = {
      {"plain", "IMG0001.PCD: not an image pac", "IMG0001.PCD: not an image pac"},
      {"other scripts", u8"фото 写真 😀.pcd", u8"фото 写真 😀.pcd"},
      {"a title set", "\x1B]0;owned\x07.cue", "\\x1B]0;owned\\x07.cue"},
      {"a screen cleared", "a\x1B[2Jb", "a\\x1B[2Jb"},
      {"NULs, line ends and tabs", "a\0b\nc\rd\te"s, "a\\x00b\\x0Ac\\x0Dd\\x09e"},
      {"DEL", "a\x7F", "a\\x7F"},
      {"a C1 control written in UTF-8", "a\xC2\x9B" "2J", "a\\x9B2J"},
      {"a C1 control byte alone", "a\x9B" "2J", "a\\x9B2J"},
      {"a sequence cut short", "a\xE5\x86", "a\\xE5\\x86"},
      {"an overlong slash", "a\xC0\xAF", "a\\xC0\\xAF"},
      {"a surrogate", "a\xED\xA0\x80", "a\\xED\\xA0\\x80"},
      {"past U+10FFFF", "a\xF4\x90\x80\x80", "a\\xF4\\x90\\x80\\x80"},
      {"a line reversed", u8"photo\u202Egpj.pcd", "photo\\u202Egpj.pcd"},
      {"an isolate", u8"a\u2066b\u2069", "a\\u2066b\\u2069"},
  };
  for (const auto& c : cases) EXPECT_EQ(pcd::shownText(c.text), c.shown) << c.what;
}

TEST(ShownText, ALongTextKeepsItsStartAndItsEnd) {
  const std::string name = "disc.cue: line 1: FILE " + std::string(1 << 20, 'A') + ".bin: no such file";
  const std::string shown = pcd::shownText(name);
  EXPECT_LE(shown.size(), pcd::kShownBytes);
  EXPECT_GT(shown.size(), pcd::kShownBytes - 48) << "the room is used";
  EXPECT_EQ(shown.rfind("disc.cue: line 1: FILE AAA", 0), 0u) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 21), "AAA.bin: no such file") << shown;
  // The gap counts the bytes it stands for.
  const size_t gap = shown.find(" ... ("), gapEnd = shown.find(") ... ") + 6;
  ASSERT_NE(gap, std::string::npos);
  const size_t kept = shown.size() - (gapEnd - gap);
  EXPECT_EQ(shown.substr(gap, gapEnd - gap), " ... (" + std::to_string(name.size() - kept) + " bytes left out) ... ");

  // Escapes are not split: a text of ESC bytes is cut between two whole escapes.
  const std::string escapes = pcd::shownText(std::string(1000, '\x1B'), 100);
  EXPECT_LE(escapes.size(), 100u);
  EXPECT_EQ(escapes.find(" ... ") % 4, 0u) << escapes;
  EXPECT_EQ((escapes.size() - escapes.find(") ... ") - 6) % 4, 0u) << escapes;
  // Nor are characters: each of these takes three bytes, and what is kept is UTF-8 still.
  std::string written;
  for (int i = 0; i < 300; ++i) written += u8"写";
  const std::string letters = pcd::shownText(written, 100);
  EXPECT_LE(letters.size(), 100u);
  EXPECT_EQ(pcd::shownText(letters), letters) << letters;

  EXPECT_EQ(pcd::shownText(std::string(5000, 'x'), std::string::npos), std::string(5000, 'x'));
  EXPECT_EQ(pcd::shownText(""), "");
}

}  // namespace
