// How a bag's manifest names a file: the characters RFC 8493 asks to percent-encode, and no
// other, and lines whose names cannot be read are refused rather than misread.
#include <gtest/gtest.h>

#include "Bag.h"

namespace {

TEST(BagPaths, PercentEncodedAsTheRfcAsks) {
  struct Case {
    const char* path;
    const char* line;
  };
  const Case cases[] = {
      {"data/IMG0001.bmp", "data/IMG0001.bmp"}, {"data/100%.bmp", "data/100%25.bmp"},
      {"data/a\nb.bmp", "data/a%0Ab.bmp"},      {"data/a\rb.bmp", "data/a%0Db.bmp"},
      {"data/a b\t.bmp", "data/a b\t.bmp"},     {"data/%0A.bmp", "data/%250A.bmp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bagPathEncoded(c.path), c.line) << c.path;
    std::string decoded;
    ASSERT_TRUE(bagPathDecoded(c.line, decoded)) << c.line;
    EXPECT_EQ(decoded, c.path);
  }
  std::string decoded;
  for (const char* bad : {"data/%", "data/%2", "data/%41.bmp", ""}) EXPECT_FALSE(bagPathDecoded(bad, decoded)) << bad;
  EXPECT_TRUE(bagPathDecoded("data/%0a", decoded));
  EXPECT_EQ(decoded, "data/\n");
}

}  // namespace
