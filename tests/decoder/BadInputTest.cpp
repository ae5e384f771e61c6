// Files a caller may hand us, broken and good, opened by path: each gets its own result,
// and a failed open leaves nothing to read.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "FileSource.h"
#include "Fixtures.h"
#include "pcd/Layout.h"

namespace {

using pcd::Error;
using pcd::Level;
using Bytes = std::vector<uint8_t>;

// Built on the first call and shared by all cases, so edits are made on copies. It ends with
// Base's last byte: dropping one byte makes Base Truncated.
const Bytes& goodPac() {
  static const Bytes pac = pcd::test::scenePac("marker", 0);
  return pac;
}

// length must not exceed goodPac().size(), or the end iterator runs past the vector.
Bytes prefix(size_t length) { return Bytes(goodPac().begin(), goodPac().begin() + static_cast<ptrdiff_t>(length)); }

// strlen leaves out the terminating zero, so "PCD_OPA" at 0 replaces bytes 0 to 6 and byte 7 keeps
// its value. The text must fit between at and the end of the pac, as memcpy can't grow it.
Bytes withBytes(size_t at, const char* text) {
  Bytes pac = goodPac();
  std::memcpy(pac.data() + at, text, std::strlen(text));
  return pac;
}

// The end of a level's sector, counted from its first one.
size_t sectorInto(Level level, size_t sectors) { return pcd::geometry(level).offset + sectors * pcd::layout::kSectorBytes; }

std::string tempPath(const char* name) { return ::testing::TempDir() + "pcd_bad_input_" + name; }

// The stream is a temporary, destroyed at the end of its statement, so the file is flushed and
// closed before the path goes back to be opened.
std::string writeFile(const char* name, const Bytes& bytes) {
  const std::string path = tempPath(name);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// path is a function, so a case's file is written when the test reaches it, not while kCases is
// initialised.
struct Case {
  const char* label;
  std::function<std::string()> path;
  Level level;
  Error error;
};

// Captures by copy because the lambda outlives this call; of name only the pointer is copied, so
// pass a string literal.
std::function<std::string()> file(const char* name, std::function<Bytes()> bytes) {
  return [=] { return writeFile(name, bytes()); };
}

// A level needs the file only up to its own end: cut 144 sectors into Base, the pac is Truncated
// at Base but Ok at Base/4.
const Case kCases[] = {
    {"no such path", [] { return tempPath("missing"); }, Level::Base, Error::Unreadable},
    {"a directory", [] { return ::testing::TempDir(); }, Level::Base, Error::Unreadable},
    {"empty file", file("empty", [] { return Bytes{}; }), Level::Base, Error::NotImagePac},
    {"one byte", file("one", [] { return Bytes{'P'}; }), Level::Base, Error::NotImagePac},
    {"signature cut short", file("short_signature", [] { return prefix(pcd::layout::kIpiOffset + 3); }), Level::Base,
     Error::NotImagePac},
    {"signature missing", file("no_signature", [] { return withBytes(pcd::layout::kIpiOffset, "XXX_XXX"); }),
     Level::Base, Error::NotImagePac},
    {"overview signature alone", file("overview", [] { return Bytes{'P', 'C', 'D', '_', 'O', 'P', 'A', 0}; }),
     Level::Base, Error::Truncated},
    // Read as an overview: sector 0's fill counts 65535 thumbnails, of which it holds 21.
    {"overview signature on a full pac", file("overview_full", [] { return withBytes(0, "PCD_OPA"); }), Level::Base,
     Error::Ok},
    {"IPI sector cut", file("ipi_cut", [] { return prefix(pcd::layout::kHeaderBytes - 1); }), Level::BaseOver16,
     Error::Truncated},
    {"real header only", [] { return std::string(PCD_REAL_HEADER_SAMPLE); }, Level::BaseOver16, Error::Truncated},
    {"cut inside Base/16", file("cut16", [] { return prefix(sectorInto(Level::BaseOver16, 9)); }), Level::BaseOver16,
     Error::Truncated},
    {"cut inside Base/4", file("cut4", [] { return prefix(sectorInto(Level::BaseOver4, 36)); }), Level::BaseOver4,
     Error::Truncated},
    {"cut inside Base", file("cut1", [] { return prefix(sectorInto(Level::Base, 144)); }), Level::Base,
     Error::Truncated},
    {"one byte short of Base", file("short1", [] { return prefix(goodPac().size() - 1); }), Level::Base,
     Error::Truncated},
    {"cut inside Base, Base/4 chosen", file("cut1_at4", [] { return prefix(sectorInto(Level::Base, 144)); }),
     Level::BaseOver4, Error::Ok},
    {"complete, Base/16", file("good16", [] { return goodPac(); }), Level::BaseOver16, Error::Ok},
    {"complete, Base", file("good1", [] { return goodPac(); }), Level::Base, Error::Ok},
};

TEST(BadInput, EachFileGetsItsOwnResult) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    pcd::test::FileSource source;
    pcd::Image image;
    const std::string path = c.path();
    // When the source fails to open, image.open is never called and the test supplies Unreadable
    // itself; image then stays as constructed for the checks below.
    const Error opened = source.open(path) ? image.open(source, c.level) : Error::Unreadable;
    EXPECT_EQ(opened, c.error) << pcd::errorText(opened);

    uint8_t row[768 * 3];
    const Error read = image.read({0, 0, 1, 767}, row, sizeof row);
    // Whatever the reason for a failed open, the read must report BadHandle: a Truncated file
    // gives Truncated above and BadHandle here.
    EXPECT_EQ(read, c.error == Error::Ok ? Error::Ok : Error::BadHandle);
    EXPECT_EQ(image.isOpen(), c.error == Error::Ok);
  }
}

}  // namespace
