#pragma once
// Every fact an image pac's header holds of the scan, by the stable names of pcd2bmp --info
// --json and photocd_get_metadata (README.md, "The scan's facts"), for --info's lines, its
// JSON and the C library alike.
#include <string>
#include <vector>

#include "pcd/Info.h"

struct ScanFact {
  enum class Kind { Text, Number, Truth };
  const char* key;    // "scanner_serial"
  const char* label;  // "scanner serial", --info's words
  std::string value;  // a Number's or a Truth's ("true", "false") as JSON writes it
  Kind kind = Kind::Text;
};

// In --info's order; the scene-balance facts only where the header holds them, the copyright
// file only where restrictions apply.
std::vector<ScanFact> scanFacts(const pcd::PacInfo& info);
