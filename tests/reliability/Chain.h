#pragma once
// The whole chain a host drives: the module PX31PCD.dil bound to our PCDLIB32.dll, both
// loaded from the test program's folder, and the same conversion done by the decoder core
// over the same bytes, to compare with.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ModuleExports.h"
#include "pcd/Level.h"

// What a host gets from one image: the rows, or the operation that failed and why.
struct Conversion {
  int32_t result = 1;        // 1, or the failing operation's result
  std::string failedIn;      // the operation that failed
  std::string error;         // the module's error text right after the failure
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rows;  // bottom-up 24-bit DIB rows of dibStride bytes; none on failure
};

bool operator==(const Conversion& a, const Conversion& b);
// For test messages: everything but the rows themselves.
void PrintTo(const Conversion& conversion, std::ostream* out);

int32_t dibStride(int32_t width);

// Which rows a conversion reads, in strips from the top: all of them, or only the first and
// the last strip. A coded level's first read decodes the whole level, so its two ends show
// it whole for a fraction of the copying; the rows not read stay zero.
enum class RowsRead { All, Ends };

// What the module must deliver for these bytes, from the decoder core, reading the same
// strips: open refused means init_image 0 "Cannot open file.", a failed read read_rows 0
// "Error reading from file.".
Conversion coreConversion(const uint8_t* bytes, size_t size, pcd::Level level, int32_t stripRows,
                          RowsRead rowsRead = RowsRead::All);

// The library's PCDLIB_RESOLUTION setting, read at every open.
void presentLevel(pcd::Level level);

class ChainTest : public ::testing::Test {
 public:
  static HMODULE module();
  static HMODULE library();

 protected:
  void SetUp() override;
  void TearDown() override;

  // init_image, buildDIBhead, then set_row and read_rows in strips of stripRows, then
  // close_image; the header is freed as the host would.
  Conversion convert(const char* path, int32_t stripRows, ProgressRecord* progress = nullptr,
                     RowsRead rowsRead = RowsRead::All) const;

  std::string errorText() const;
  uint32_t openImages() const;  // our library's count (its diagnostic ordinal)
  static void freeHeader(const ImageInfo& info);

  ModuleExports pcd{};

 private:
  uint32_t(__cdecl* openImageCount_)() = nullptr;
};
