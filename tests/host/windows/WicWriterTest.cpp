// The encoder paths on their own: strips of bottom-up rows fed as the conversion feeds them,
// read back through the imaging component, top row first: PNG through the component, with
// the scan's metadata put in, on a thread that holds the component and on one that does
// not; TIFF through the portable writer; both at 8 and at 16 bits a channel.
#include <gtest/gtest.h>
#include <wincodec.h>

#include <thread>

#include <functional>
#include <memory>

#include "TempFolder.h"
#include "TiffSink.h"
#include "WicReading.h"
#include "WicWriter.h"
#include "Win32OutputFile.h"

namespace {

constexpr uint32_t kWidth = 5, kHeight = 7, kRowsPerRead = 3;

uint32_t rowBytes(pcd::Depth depth) { return kWidth * pcd::pixelBytes(depth); }
uint32_t stride(pcd::Depth depth) { return (rowBytes(depth) + 3) / 4 * 4; }

// Every byte tells its picture row (top first) and place in the row; a 16-bit word's two
// bytes differ, so that a word read in the wrong byte order shows.
uint8_t pictureByte(uint32_t row, uint32_t byte) { return static_cast<uint8_t>(row * 31 + byte * 3 + 1); }

ScanMetadata scan() {
  ScanMetadata s;
  s.created = 773065800;
  s.software = "pcd2bmp test";
  return s;
}

using SinkMaker = std::function<std::unique_ptr<RowSink>(OutputFile&, pcd::Depth)>;

std::unique_ptr<RowSink> pngSink(OutputFile& output, pcd::Depth depth) {
  return std::make_unique<WicWriter>(output, OutputFormat::Png, kWidth, kHeight, stride(depth), kRowsPerRead, depth,
                                     scan(), 95, Subsampling::Full);
}

std::unique_ptr<RowSink> tiffSink(OutputFile& output, pcd::Depth depth) {
  return std::make_unique<TiffSink>(output, kWidth, kHeight, stride(depth), kRowsPerRead, depth, scan());
}

// Writes the picture as the conversion does: strips from the top, each bottom-up.
std::string writePicture(const SinkMaker& makeSink, pcd::Depth depth, const std::string& path) {
  Win32OutputFile output;
  std::string error;
  if (!output.create(path, error)) return error;
  const std::unique_ptr<RowSink> sink = makeSink(output, depth);
  RowSink& writer = *sink;
  if (!writer.start(error)) return error;
  for (uint32_t done = 0; done < kHeight;) {
    const uint32_t count = std::min(kRowsPerRead, kHeight - done);
    const uint32_t first = kHeight - done - count;  // bottom-up row number of the strip's first row
    for (uint32_t i = 0; i < count; ++i)
      for (uint32_t b = 0; b < rowBytes(depth); ++b)
        writer.room()[i * stride(depth) + b] = pictureByte(kHeight - 1 - (first + i), b);
    if (!writer.take(count, error)) return error;
    done += count;
  }
  if (!writer.finish(error) || !output.commit(false, error)) return error;
  return {};
}

// Where the byte the rows held at b lies in the component's pixels: bytes keep their place;
// words keep theirs within the pixel's R, G, B, which is the rows' B, G, R turned around.
uint32_t readBackAt(pcd::Depth depth, uint32_t b) {
  if (depth == pcd::Depth::Bytes) return b;
  const uint32_t pixel = b / 6, channel = b % 6 / 2, half = b % 2;
  return pixel * 6 + (2 - channel) * 2 + half;
}

void expectPicture(const std::string& path, const GUID& container, pcd::Depth depth) {
  WicPicture picture;
  std::string error;
  ASSERT_TRUE(readWithWic(path, picture, error, depth)) << path << ": " << error;
  EXPECT_TRUE(picture.container == container) << path;
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);
  for (uint32_t row = 0; row < kHeight; ++row)
    for (uint32_t b = 0; b < rowBytes(depth); ++b)
      ASSERT_EQ(picture.pixels[row * rowBytes(depth) + readBackAt(depth, b)], pictureByte(row, b))
          << path << " row " << row << " byte " << b;
}

TEST(WicWriter, StripsOfBottomUpRowsBecomeAPictureTopRowFirst) {
  TempFolder folder;
  const struct {
    SinkMaker makeSink;
    pcd::Depth depth;
    const char* name;
    GUID container;
  } cases[] = {{pngSink, pcd::Depth::Bytes, "p.png", GUID_ContainerFormatPng},
               {pngSink, pcd::Depth::Words, "p16.png", GUID_ContainerFormatPng},
               {tiffSink, pcd::Depth::Bytes, "t.tif", GUID_ContainerFormatTiff},
               {tiffSink, pcd::Depth::Words, "t16.tif", GUID_ContainerFormatTiff}};
  for (const auto& c : cases) {
    // A thread of a batch holds the component across its files; any other thread gets it
    // for the one file.
    std::thread([&] {
      const ImagingThread imaging;
      for (const char* file : {"held 1 ", "held 2 "})
        EXPECT_EQ(writePicture(c.makeSink, c.depth, folder / (file + std::string(c.name))), "");
      EXPECT_EQ(ImagingThread::current(), &imaging);
    }).join();
    std::thread([&] {
      EXPECT_EQ(writePicture(c.makeSink, c.depth, folder / c.name), "");
      EXPECT_EQ(ImagingThread::current(), nullptr) << "the writer's own is gone with it";
    }).join();
    for (const char* file : {"held 1 ", "held 2 ", ""})
      expectPicture(folder / (file + std::string(c.name)), c.container, c.depth);
  }
  EXPECT_EQ(folderEntries(folder.path()).size(), 12u) << "no temporary file left";
}

}  // namespace
