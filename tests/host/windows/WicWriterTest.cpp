// The encoder paths on their own: strips of rows in the layout each writer takes, fed as the
// conversion feeds them, read back through the imaging component, top row first: PNG through
// the component, with the scan's metadata put in, on a thread that holds the component and on
// one that does not; TIFF through the portable writer; both at 8 and at 16 bits a channel.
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

// Writes the picture as the conversion does: strips in the writer's order and channels.
std::string writePicture(const SinkMaker& makeSink, pcd::Depth depth, const std::string& path, RowLayout& layout) {
  Win32OutputFile output;
  std::string error;
  if (!output.create(path, error)) return error;
  const std::unique_ptr<RowSink> sink = makeSink(output, depth);
  RowSink& writer = *sink;
  layout = writer.layout();
  if (!writer.start(error)) return error;
  for (uint32_t done = 0; done < kHeight;) {
    const uint32_t count = std::min(kRowsPerRead, kHeight - done);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t row = layout.rows == pcd::RowOrder::TopDown ? done + i : kHeight - 1 - (done + i);
      for (uint32_t b = 0; b < rowBytes(depth); ++b) writer.room()[i * stride(depth) + b] = pictureByte(row, b);
    }
    if (!writer.take(count, error)) return error;
    done += count;
  }
  if (!writer.finish(error) || !output.commit(false, error)) return error;
  return {};
}

// Where the byte the rows held at b lies in the component's pixels, B, G, R bytes or R, G, B
// words: in the same place when the writer took the channels in that order, else at the
// other end of the pixel.
uint32_t readBackAt(pcd::Depth depth, pcd::Channels taken, uint32_t b) {
  const pcd::Channels readBack = depth == pcd::Depth::Bytes ? pcd::Channels::BGR : pcd::Channels::RGB;
  if (taken == readBack) return b;
  const uint32_t sample = depth == pcd::Depth::Bytes ? 1 : 2, pixel = b / (3 * sample);
  const uint32_t channel = b % (3 * sample) / sample, half = b % sample;
  return (pixel * 3 + 2 - channel) * sample + half;
}

void expectPicture(const std::string& path, const GUID& container, pcd::Depth depth, const RowLayout& layout) {
  WicPicture picture;
  std::string error;
  ASSERT_TRUE(readWithWic(path, picture, error, depth)) << path << ": " << error;
  EXPECT_TRUE(picture.container == container) << path;
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);
  for (uint32_t row = 0; row < kHeight; ++row)
    for (uint32_t b = 0; b < rowBytes(depth); ++b)
      ASSERT_EQ(picture.pixels[row * rowBytes(depth) + readBackAt(depth, layout.channels, b)], pictureByte(row, b))
          << path << " row " << row << " byte " << b;
}

TEST(WicWriter, StripsInTheWritersLayoutBecomeThePicture) {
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
    RowLayout layout{};
    // A thread of a batch holds the component across its files; any other thread gets it
    // for the one file.
    std::thread([&] {
      const ImagingThread imaging;
      for (const char* file : {"held 1 ", "held 2 "})
        EXPECT_EQ(writePicture(c.makeSink, c.depth, folder / (file + std::string(c.name)), layout), "");
      EXPECT_EQ(ImagingThread::current(), &imaging);
    }).join();
    std::thread([&] {
      EXPECT_EQ(writePicture(c.makeSink, c.depth, folder / c.name, layout), "");
      EXPECT_EQ(ImagingThread::current(), nullptr) << "the writer's own is gone with it";
    }).join();
    for (const char* file : {"held 1 ", "held 2 ", ""})
      expectPicture(folder / (file + std::string(c.name)), c.container, c.depth, layout);
  }
  EXPECT_EQ(folderEntries(folder.path()).size(), 12u) << "no temporary file left";
}

}  // namespace
