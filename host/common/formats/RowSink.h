#pragma once
// Where the rows read go, strip by strip, until the output file is complete: from the
// output's first row on, in the layout it takes.
#include <cstdint>
#include <string>

#include "RowLayout.h"

class RowSink {
 public:
  virtual ~RowSink() = default;

  virtual RowLayout layout() const = 0;
  // Each returns false with the reason on failure.
  virtual bool start(std::string& error) = 0;
  // Room for the next strip: as many rows as one read gives, rowStride bytes apart.
  virtual uint8_t* room() = 0;
  // The strip in room() holds the next count rows, in the output's order.
  virtual bool take(uint32_t count, std::string& error) = 0;
  // After the last strip: the output file holds the whole image.
  virtual bool finish(std::string& error) = 0;
};
