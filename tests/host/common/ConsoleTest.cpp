// The batch's bar as files finish or are given up: after a stop, it shows no more files done
// than were converted.
#include <gtest/gtest.h>

#include <string>

#include "Console.h"

namespace {

// A stream that keeps what was written to it.
class Captured final : public TextStream {
 public:
  bool isTerminal() const override { return true; }
  size_t columns() const override { return 80; }
  void write(const std::string& text) const override { text_ += text; }
  // The bar as last drawn: the text after the last carriage return.
  std::string lastBar() const { return text_.substr(text_.rfind('\r') + 1); }
  const std::string& text() const { return text_; }

 private:
  mutable std::string text_;
};

TEST(Console, AnAbandonedFileCountsNeitherItsShareNorAsDone) {
  Captured out, err;
  Console console(out, err, true, false, 4);
  console.progress(0, 1.0, "a.pcd");
  console.finished(0);
  console.progress(1, 0.5, "b.pcd");
  console.progress(2, 0.5, "c.pcd");
  EXPECT_NE(err.lastBar().find(" 50%  1/4"), std::string::npos) << err.lastBar();
  console.abandoned(1);
  console.abandoned(2);
  EXPECT_NE(err.lastBar().find(" 25%  1/4"), std::string::npos) << err.lastBar();
}

// Names and reasons come from files: every line is shown escaped, but the names that --print0
// hands to a program, which needs them byte for byte.
TEST(Console, LinesFromFilesAreShownEscaped) {
  const std::string name = "\x1B]0;owned\x07\x1B[2J.pcd", shown = "\\x1B]0;owned\\x07\\x1B[2J.pcd";
  Captured out, err;
  Console console(out, err, false, false, 1);
  console.error("pcd2bmp: " + name + ": not an image pac");
  console.out(name + ": 768 x 512\n  header: a\rb");
  console.written(name + ".bmp");
  EXPECT_EQ(err.text(), "pcd2bmp: " + shown + ": not an image pac\n");
  EXPECT_EQ(out.text(), shown + ": 768 x 512\n  header: a\\x0Db\n" + shown + ".bmp\n");

  Captured names, unused;
  Console print0(names, unused, false, false, 1, '\0');
  print0.written(name + ".bmp");
  EXPECT_EQ(names.text(), name + ".bmp" + std::string(1, '\0'));

  Captured bar, ignored;
  Console progress(ignored, bar, true, true, 1);
  progress.progress(0, 0.5, name);
  EXPECT_EQ(bar.text().find('\x1B'), std::string::npos) << bar.text();
}

}  // namespace
