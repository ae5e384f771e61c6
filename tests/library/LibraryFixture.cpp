/*
 * Builds test images on disk and checks the library under test against the decoder core. A picture
 * goes through writePac and writeBytes into a file, and the returned path can be given both to the
 * library and to coreRows. expectPresents reads the image through the bound exports and compares
 * it byte for byte with what coreRows decodes from the same file. SetUp has to bind those exports
 * before openOk or expectPresents can call through them.
 */
#include "LibraryFixture.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "TestPaths.h"
#include "pcd/ByteSource.h"
#include "pcd/Image.h"

pcd::writer::RgbImage markerPicture(uint32_t width, uint32_t height) {
  pcd::writer::RgbImage picture(width, height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      uint8_t* pixel = picture.at(x, y);
      // Multiplying before the integer division keeps the ramp: at width 192, red runs from 40 to
      // 40 + 191 * 170 / 192 = 209.
      pixel[0] = static_cast<uint8_t>(40 + x * 170 / width);
      pixel[1] = static_cast<uint8_t>(40 + y * 170 / height);
      pixel[2] = static_cast<uint8_t>(200 - (x + y) * 150 / (width + height));
    }
  return picture;
}

namespace {

// The process id in the name keeps test programs that run at the same time out of each other's
// files.
std::string temporaryFolder() {
  char path[MAX_PATH];
  GetTempPathA(MAX_PATH, path);
  return std::string(path) + "pcdlib-tests-" + std::to_string(GetCurrentProcessId()) + "\\";
}

}  // namespace

std::string writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string folder = temporaryFolder();
  // The result is ignored because the call fails once an earlier file has made the folder.
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string path = folder + name;
  // The unnamed stream closes at the end of this statement, so the bytes are flushed before the
  // path is returned.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string referencePac(const char* name) { return besideExecutable(name); }

std::string writePac(const std::string& name, const pcd::writer::RgbImage& upright,
                     uint8_t rotation) {
  pcd::writer::PacFields fields;
  fields.rotation = rotation;
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(pcd::writer::writeImagePac(upright, fields, bytes, error)) << error;
  return writeBytes(name, bytes);
}

std::vector<uint8_t> coreRows(const std::string& path, pcd::Level level, size_t lineBytes, pcd::Rendering rendering,
                              pcd::Depth depth, const pcd::OutputColour& colour) {
  const std::vector<uint8_t> bytes = readBytes(path);
  pcd::MemorySource source(bytes.data(), bytes.size());
  pcd::Image image;
  EXPECT_EQ(image.open(source, level, rendering, pcd::heapMemory(), colour), pcd::Error::Ok);
  std::vector<uint8_t> rows(lineBytes * image.height());
  const pcd::Rect all{0, 0, static_cast<int16_t>(image.height()),
                      static_cast<int16_t>(image.width() - 1)};
  const pcd::Error read = depth == pcd::Depth::Bytes ? image.read(all, rows.data(), lineBytes)
                                                     : image.readWords(all, rows.data(), lineBytes);
  EXPECT_EQ(read, pcd::Error::Ok);
  return rows;
}

HMODULE LibraryTest::library() {
  // Loaded once per process and never freed; a failed load stays null, so SetUp then stops every
  // test.
  static const HMODULE loaded = LoadLibraryA(besideExecutable("PCDLIB32.dll").c_str());
  return loaded;
}

void LibraryTest::SetUp() {
  ASSERT_NE(library(), nullptr);
  ASSERT_TRUE(bindOrdinal(library(), 2, pcdlib.read) && bindOrdinal(library(), 4, pcdlib.progress) &&
              bindOrdinal(library(), 5, pcdlib.open) && bindOrdinal(library(), 6, pcdlib.close) &&
              bindOrdinal(library(), 16, pcdlib.size) &&
              bindOrdinal(library(), kLastReasonOrdinal, lastReason_));
}

// A null value deletes the variable, so a resolution set by one test can't reach the next.
void LibraryTest::TearDown() { SetEnvironmentVariableA("PCDLIB_RESOLUTION", nullptr); }

PcdImageHandle LibraryTest::openOk(const std::string& path) {
  PcdImageHandle image = 0;
  EXPECT_EQ(pcdlib.open(path.c_str(), &image), 0) << path;
  EXPECT_NE(image, 0u);
  return image;
}

void LibraryTest::expectPresents(PcdImageHandle image, const std::string& path, pcd::Level level,
                                 int16_t width, int16_t height) {
  // No real size is -7, so a call that returns 0 without filling the rectangle still fails.
  PcdRect size{-7, -7, -7, -7};
  EXPECT_EQ(pcdlib.size(image, &size), 0);
  EXPECT_EQ(size.bottom, height);
  EXPECT_EQ(size.right, width);
  const size_t line = width * 3;
  std::vector<uint8_t> rows(line * height);
  // The bottom is the full height but the right is width - 1, 767 for 768 columns, matching the
  // rectangle in coreRows.
  const PcdRect all{0, 0, height, static_cast<int16_t>(width - 1)};
  EXPECT_EQ(pcdlib.read(image, &all, rows.data(), line), 0);
  EXPECT_EQ(rows, coreRows(path, level, line));
}
