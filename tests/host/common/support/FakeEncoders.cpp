/*
 * Encoders that write readable text around raw rows, so that a test can see in an output what was
 * asked for it. newEncoder puts the format, quality, chroma and size into a heading and the scan's
 * metadata into an ending. The Sink writes the heading in start, the rows in take and the ending
 * in finish, so calls must come in that order. It holds the OutputFile by reference, which must
 * outlive it.
 */
#include "FakeEncoders.h"

#include <vector>

namespace {

class Sink final : public RowSink {
 public:
  Sink(OutputFile& output, std::string heading, uint32_t rowBytes, uint32_t rowStride, uint32_t rowsPerRead,
       std::string ending)
      : output_(output), heading_(std::move(heading)), ending_(std::move(ending)), rowBytes_(rowBytes),
        rowStride_(rowStride), strip_(size_t{rowsPerRead} * rowStride) {}

  bool start(std::string& error) override { return output_.write(heading_.data(), heading_.size(), error); }
  RowLayout layout() const override { return {pcd::RowOrder::TopDown, pcd::Channels::RGB}; }
  // The same strip every time: its rows must be taken before the next ones are put in.
  uint8_t* room() override { return strip_.data(); }
  // count may be at most the rowsPerRead that sized the strip.
  bool take(uint32_t count, std::string& error) override {
    for (uint32_t i = 0; i < count; ++i) {
      // Only the pixels go out, not the stride's padding: with 9 bytes a row and a stride of 12,
      // bytes 0 to 8 and 12 to 20.
      if (!output_.write(strip_.data() + size_t{i} * rowStride_, rowBytes_, error)) return false;
    }
    return true;
  }
  bool finish(std::string& error) override { return output_.write(ending_.data(), ending_.size(), error); }

 private:
  OutputFile& output_;
  const std::string heading_, ending_;
  const uint32_t rowBytes_, rowStride_;
  std::vector<uint8_t> strip_;
};

class Resources final : public ThreadResources {};

}  // namespace

std::unique_ptr<RowSink> FakeEncoders::newEncoder(OutputFormat format, OutputFile& output, uint32_t width,
                                                  uint32_t height, uint32_t rowStride, uint32_t rowsPerRead,
                                                  pcd::Depth depth, const ScanMetadata& scan, int quality,
                                                  Subsampling subsampling) {
  const std::string heading = std::string(nameOf(format)) + " quality " + std::to_string(quality) + " chroma " +
                              subsamplingName(subsampling) + " " + std::to_string(width) + " x " +
                              std::to_string(height) + "\n";
  const std::string ending = "\n" + scan.software + " created " + std::to_string(scan.created) +
                             (scan.space.sRGB ? " sRGB " : " uncalibrated ") + scan.space.description + " " +
                             std::to_string(scan.width) + " x " + std::to_string(scan.height) + "\n";
  return std::make_unique<Sink>(output, heading, width * pcd::pixelBytes(depth), rowStride, rowsPerRead, ending);
}

std::unique_ptr<ThreadResources> FakeEncoders::enterConversionThread() {
  ++threadsEntered;
  return std::make_unique<Resources>();
}
