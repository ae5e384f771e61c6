#pragma once
// A BMP file written from the reader's rows as they come: its headers, then the rows bottom
// row first, gathered into writes of about a quarter MiB.
#include <vector>

#include "BmpFile.h"
#include "OutputFile.h"
#include "RowSink.h"

class BmpWriter final : public RowSink {
 public:
  BmpWriter(OutputFile& output, const BmpLayout& layout, uint32_t rowsPerRead);

  bool start(std::string& error) override;
  bool topRowFirst() const override { return false; }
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
