#pragma once
// Where the rows read go, strip by strip, until the output file is complete. Readers deliver
// bottom-up rows; a BMP file stores them in that order, while image encoders take the top
// row first.
#include <cstdint>
#include <string>

class RowSink {
 public:
  virtual ~RowSink() = default;

  // Each returns false with the reason on failure.
  virtual bool start(std::string& error) = 0;
  virtual bool topRowFirst() const = 0;
  // Room for the next strip: as many rows as one read gives, rowStride bytes apart.
  virtual uint8_t* room() = 0;
  // The strip in room() holds count rows, bottom row first as the reader wrote them.
  virtual bool take(uint32_t count, std::string& error) = 0;
  // After the last strip: the output file holds the whole image.
  virtual bool finish(std::string& error) = 0;
};
