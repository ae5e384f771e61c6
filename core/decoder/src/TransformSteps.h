// The per-pixel steps of a colour transform (ColourTransform.h), over the vector library:
// its tables' layout, shared by the code that fills them and the code that reads them.
#pragma once

#include <cstdint>
#include <cstring>

namespace pcd::colour {

// Step 1's table: display values from kLowest up to kHighest in quarters of a code, which a
// channel of the published decode never leaves (-346 to 566), read with linear interpolation.
constexpr int kLowest = -448, kHighest = 704;
constexpr int kStepsPerCode = 4;
constexpr uint32_t kFirstEntries = (kHighest - kLowest) * kStepsPerCode + 1;

// Step 3's table: linear light from 2^-24 to 1 by the float's exponent and its top ten
// mantissa bits, 1024 steps an octave, each holding the 16-bit value at its middle (within
// 0.03 % of the curve); below 2^-24, 0.
constexpr int kOctaves = 24;
constexpr int kMantissaBits = 10;
constexpr int kDroppedBits = 23 - kMantissaBits;
constexpr uint32_t kLastNodes = (kOctaves << kMantissaBits) + 1;  // entries
constexpr float kSmallest = 1.0f / (1 << kOctaves);

inline uint32_t bitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// A transform's tables and matrix as the steps read them.
struct TransformSteps {
  const float* firstTable;       // kFirstEntries
  const uint16_t* lastTable;     // kLastNodes; unused where identity
  const float (*matrix)[3];      // rows red, green, blue of the output; columns red, green, blue
  bool identity;                 // step 1 alone
};

// count pixels (at most 16, a multiple of 4) from the channels' sums to 16-bit values,
// pixel i's blue, green and red in words[i].
void transformPixels(const TransformSteps& steps, const int32_t* blue, const int32_t* green, const int32_t* red,
                     uint32_t count, uint16_t (*words)[3]);

}  // namespace pcd::colour
