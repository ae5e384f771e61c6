#pragma once
// TIFF's LZW compression (compression code 5) of one strip: codes of 9 to 12 bits, most
// significant bit first, a clear code first and whenever the table fills, the end code last.
// A code widens once the table's next free entry no longer fits it: a reader, one entry
// behind, widens one code early, as TIFF's readers all do.
#include <cstddef>
#include <cstdint>
#include <vector>

class TiffLzw {
 public:
  TiffLzw();
  // Appends the strip's codes to out.
  void compress(const uint8_t* bytes, size_t count, std::vector<uint8_t>& out);

 private:
  // The table as a hash of (prefix code, next byte) to code; a generation stamp per slot
  // makes clearing it free.
  static constexpr uint32_t kSlots = 1 << 14;
  struct Slot {
    uint32_t key;
    uint16_t code;
    uint16_t generation;
  };
  int32_t find(uint32_t key, uint32_t& slot) const;
  void clear();
  void put(uint32_t code, std::vector<uint8_t>& out);

  std::vector<Slot> slots_;
  uint16_t generation_ = 0;
  uint32_t nextCode_ = 0, width_ = 0;
  uint32_t bits_ = 0, pending_ = 0;  // bits not yet a whole byte, from the high end
};
