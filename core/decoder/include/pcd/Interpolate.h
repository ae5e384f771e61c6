// The x2 interpolation that predicts each coded level from the one below: shared by the
// decoder and by the fixture writer, whose residuals must be taken against exactly the
// prediction a reader makes.
//
// A w x h source S becomes a 2w x 2h target T, every value from original source samples
// with one rounding, coordinates past the last row or column clamped to it:
//   T(2y, 2x)     = S(y, x)
//   T(2y, 2x+1)   = (S(y, x) + S(y, x+1) + 1) / 2
//   T(2y+1, 2x)   = (S(y, x) + S(y+1, x) + 1) / 2
//   T(2y+1, 2x+1) = (S(y, x) + S(y, x+1) + S(y+1, x) + S(y+1, x+1) + 2) / 4
#pragma once

#include <cstddef>
#include <cstdint>

namespace pcd {

// Row ty (0 <= ty < 2 * height) of the target, 2 * width samples, from a plane whose rows
// are `stride` bytes apart. width >= 1.
void interpolateRow(const uint8_t* source, uint32_t width, uint32_t height, size_t stride, uint32_t ty,
                    uint8_t* out);

// Row ty of the target plus one signed residual per sample, clamped to 0..255.
void predictAndAdd(const uint8_t* source, uint32_t width, uint32_t height, size_t stride, uint32_t ty,
                   const int8_t* residuals, uint8_t* out);

}  // namespace pcd
