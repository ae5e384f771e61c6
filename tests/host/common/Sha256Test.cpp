// SHA-256 as FIPS 180-4's examples give it, whatever the pieces the bytes come in, by the
// processor's SHA instructions (where it has them) and by the portable code alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Sha256.h"

namespace {

std::string digest(const std::string& text, bool instructions, size_t piece) {
  hash::Sha256 sha(instructions);
  for (size_t at = 0; at < text.size(); at += piece) sha.update(text.data() + at, std::min(piece, text.size() - at));
  return sha.hex();
}

TEST(Sha256, TheStandardsExamplesInAnyPieces) {
  struct Case {
    std::string text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    for (const bool instructions : {true, false}) {
      for (const size_t piece : {size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{4096}, c.text.size() + 1}) {
        EXPECT_EQ(digest(c.text, instructions, piece), c.digest)
            << c.text.size() << " bytes, in pieces of " << piece << (instructions ? "" : ", portable");
      }
    }
  }
}

// Every length around the block's and the padding's edges, both ways alike.
TEST(Sha256, BothWaysAgreeAtEveryLength) {
  std::string text;
  for (size_t length = 0; length < 300; ++length) {
    EXPECT_EQ(digest(text, true, 7), digest(text, false, length + 1)) << length;
    text += static_cast<char>(length * 37 + 11);
  }
}

}  // namespace
