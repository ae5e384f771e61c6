// What a session's primary volume descriptor says, and the pictures its tree lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace disc {

struct Volume {
  int64_t sessionStart = 0;  // the descriptor lies at sessionStart + 16
  std::string identifier;    // trailing spaces removed
  std::string created;       // "1996-05-01 12:00:00 +01:00", "" when unset
  std::string modified;
  uint32_t spaceSize = 0;    // sectors, counted from the disc's start
  int64_t rootLba = 0;
  uint32_t rootSize = 0;
};

// A file of the Photo CD tree.
struct DiscFile {
  std::string name;  // "IMG0001.PCD"
  int64_t lba = 0;
  uint32_t size = 0;
};

}  // namespace disc
