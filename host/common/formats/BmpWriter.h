#pragma once
// A BMP file written from the reader's rows as they come: its headers, then the rows bottom
// row first, gathered into writes of about a quarter MiB. The one output that takes its rows
// bottom-up as B, G, R, the layout it stores: both readers lay them out so as they read
// (the format module hands them so, the decoder core stores them so), and this writer never
// touches a pixel.
#include <vector>

#include "BmpFile.h"
#include "OutputFile.h"
#include "RowSink.h"

class BmpWriter final : public RowSink {
 public:
  BmpWriter(OutputFile& output, const BmpLayout& layout, uint32_t rowsPerRead);

  RowLayout layout() const override { return {pcd::RowOrder::BottomUp, pcd::Channels::BGR}; }
  bool start(std::string& error) override;
  uint8_t* room() override { return buffer_.data() + filled_; }
  bool take(uint32_t count, std::string& error) override;
  bool finish(std::string& error) override;

 private:
  bool flush(std::string& error);

  OutputFile& output_;
  const BmpLayout& layout_;
  size_t stripBytes_;
  std::vector<uint8_t> buffer_;
  size_t filled_ = 0;
};
