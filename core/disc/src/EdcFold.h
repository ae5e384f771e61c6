// The EDC by carry-less multiplication, where the chosen vector target has it (simd/Targets.h)
// and the processor is little-endian: 16 bytes folded at a time
// into a 128-bit remainder of the same residue, whose CRC is then taken bytewise. The EDC
// has no initial value and no final inversion, so that a remainder congruent to the
// message has the message's CRC.
#pragma once

#include <cstddef>
#include <cstdint>

namespace disc {

// The bytewise CRC of n bytes, continuing from crc.
uint32_t edcBytewise(uint32_t crc, const uint8_t* data, size_t n);

// Whether the chosen target folds: every one but the scalar target, on a little-endian
// processor.
bool hasFoldedEdc();
// The EDC of n >= 16 bytes, by folding; only where hasFoldedEdc().
uint32_t foldedEdc(const uint8_t* data, size_t n);

}  // namespace disc
