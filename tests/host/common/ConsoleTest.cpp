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

}  // namespace
