// The per-pixel steps of a colour transform (ColourTransform.h), over the vector library:
// its tables' layout, shared by the code that fills them and the code that reads them.
#pragma once

#include <cstdint>
#include <cstring>

#include "Tone.h"

namespace pcd::colour {

// Step 1's table: display values from kLowest up 1152 codes in quarters of a code, over the
// range a channel of the published decode never leaves (-346 to 566), read with linear
// interpolation. A node falls on the top neutral value, where keep's roll-off meets 255 at
// a kink once an exposure brightens it: there the interpolation gives the top itself.
constexpr int kStepsPerCode = 4;
constexpr double kLowest = kTopNeutral - 794;
constexpr uint32_t kFirstEntries = 1152 * kStepsPerCode + 1;

// Step 3's table: linear light from 2^-24 to 1 by the float's exponent and its top eight
// mantissa bits, 256 nodes an octave, each holding the 16-bit value of its own light, read
// with linear interpolation by the mantissa bits below (linear in the light within an
// octave): within a thirtieth of a 16-bit step of the curve, in 48 KiB a space. Below
// 2^-24, 0.
constexpr int kOctaves = 24;
constexpr int kMantissaBits = 8;
constexpr int kDroppedBits = 23 - kMantissaBits;
constexpr uint32_t kLastNodes = (kOctaves << kMantissaBits) + 1;  // 2^-24 up to 1
constexpr float kSmallest = 1.0f / (1 << kOctaves);

// A node of the tables that steps 1 and 3 interpolate: its value and the rise to the next
// node's, side by side.
struct Node {
  float value, rise;
};
static_assert(sizeof(Node) == 8, "a node is two floats");

inline uint32_t bitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// A transform's tables and matrix as the steps read them.
struct TransformSteps {
  const Node* firstTable;        // kFirstEntries
  const Node* lastTable;         // kLastNodes; unused where identity
  const float (*matrix)[3];      // rows red, green, blue of the output; columns red, green, blue
  bool identity;                 // step 1 alone
};

// count pixels (at most 16, a multiple of 4) from the channels' sums to 16-bit values,
// pixel i's blue, green and red in words[i].
void transformPixels(const TransformSteps& steps, const int32_t* blue, const int32_t* green, const int32_t* red,
                     uint32_t count, uint16_t (*words)[3]);

}  // namespace pcd::colour
