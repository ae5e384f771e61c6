#include "pcd/interpolate.h"

#include <algorithm>

namespace pcd {

namespace {

// Columns are clamped only at the last one: the loops run to width - 1 and finish it alone,
// which leaves the body free of edge tests for the compiler to vectorise.
void evenRow(const uint8_t* s, uint32_t width, uint8_t* out) {
  for (uint32_t x = 0; x + 1 < width; ++x) {
    out[2 * x] = s[x];
    out[2 * x + 1] = static_cast<uint8_t>((s[x] + s[x + 1] + 1) >> 1);
  }
  out[2 * width - 2] = out[2 * width - 1] = s[width - 1];
}

void oddRow(const uint8_t* a, const uint8_t* b, uint32_t width, uint8_t* out) {
  for (uint32_t x = 0; x + 1 < width; ++x) {
    out[2 * x] = static_cast<uint8_t>((a[x] + b[x] + 1) >> 1);
    out[2 * x + 1] = static_cast<uint8_t>((a[x] + a[x + 1] + b[x] + b[x + 1] + 2) >> 2);
  }
  out[2 * width - 2] = out[2 * width - 1] = static_cast<uint8_t>((a[width - 1] + b[width - 1] + 1) >> 1);
}

}  // namespace

void interpolateRow(const uint8_t* source, uint32_t width, uint32_t height, size_t stride, uint32_t ty,
                    uint8_t* out) {
  const uint32_t y = ty / 2;
  const uint8_t* row = source + y * stride;
  if (ty % 2 == 0) {
    evenRow(row, width, out);
  } else {
    // The last row has no row below and is blended with itself: at height 2, ty = 3 uses row 1
    // twice.
    oddRow(row, source + std::min(y + 1, height - 1) * stride, width, out);
  }
}

void predictAndAdd(const uint8_t* source, uint32_t width, uint32_t height, size_t stride, uint32_t ty,
                   const int8_t* residuals, uint8_t* out) {
  interpolateRow(source, width, height, stride, ty, out);
  for (uint32_t x = 0; x < 2 * width; ++x) {
    out[x] = static_cast<uint8_t>(std::clamp(out[x] + residuals[x], 0, 255));
  }
}

}  // namespace pcd
