// The codes a CD-ROM sector carries to find and mend damage: the EDC, a 32-bit CRC over the
// sector's header or subheader and user data, and the P and Q parity of the Reed-Solomon
// product code over bytes 12 to 2075 (two interleaved planes of 16-bit words: P over 43
// columns of 26 words, Q over 26 diagonals of 45 words, each code RS over GF(2^8) with
// x^8 + x^4 + x^3 + x^2 + 1, correcting one byte in each column or diagonal).
#pragma once

#include <cstddef>
#include <cstdint>

namespace disc {

constexpr size_t kRawSectorBytes = 2352;
constexpr size_t kUserBytes = 2048;

// The EDC of n bytes (reflected CRC 0xD8018001, initial value 0, no final inversion).
uint32_t edc(const uint8_t* data, size_t n);

// Writes P (bytes 2076-2247) and Q (2248-2351) parity of a raw sector. For Mode 2 the four
// header bytes count as zero, as the parity is defined for them.
void writeParity(uint8_t* sector, bool mode2);

// Corrects what the P and Q codes can in a raw sector, column and diagonal at a time, in
// rounds until nothing changes; true when every column and diagonal checks afterwards.
// The header bytes are handled as writeParity takes them.
bool correctByParity(uint8_t* sector, bool mode2);

}  // namespace disc
