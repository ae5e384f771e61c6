#include "row_pair.h"

#include "colour.h"

namespace pcd {

namespace {

// One chroma plane at the four luma pixels of a 2x2 block, in sixteenths of a code.
struct Quad {
  int32_t topLeft, topRight, bottomLeft, bottomRight;
};

Quad upsample(const ChromaRows& rows, uint32_t i, uint32_t left, uint32_t right) {
  const auto horizontal = [&](const uint8_t* row, uint32_t side) { return 3 * row[i] + row[side]; };
  const int32_t hereLeft = horizontal(rows.here, left), hereRight = horizontal(rows.here, right);
  return {3 * hereLeft + horizontal(rows.above, left), 3 * hereRight + horizontal(rows.above, right),
          3 * hereLeft + horizontal(rows.below, left), 3 * hereRight + horizontal(rows.below, right)};
}

}  // namespace

void decodeRowPair(const uint8_t* luma0, const uint8_t* luma1, const ChromaRows& c1, const ChromaRows& c2,
                   uint32_t width, uint8_t* out0, uint8_t* out1, ptrdiff_t step) {
  const uint32_t chromaWidth = width / 2;
  for (uint32_t i = 0; i < chromaWidth; ++i) {
    const uint32_t left = i == 0 ? 0 : i - 1;
    const uint32_t right = i + 1 == chromaWidth ? i : i + 1;
    const Quad a = upsample(c1, i, left, right);
    const Quad b = upsample(c2, i, left, right);
    const uint32_t x = 2 * i;
    // Computed afresh for each pixel so that a negative step never points before the buffer.
    const ptrdiff_t at = static_cast<ptrdiff_t>(x) * step;
    colour::toBgr(luma0[x], a.topLeft, b.topLeft, out0 + at);
    colour::toBgr(luma0[x + 1], a.topRight, b.topRight, out0 + at + step);
    colour::toBgr(luma1[x], a.bottomLeft, b.bottomLeft, out1 + at);
    colour::toBgr(luma1[x + 1], a.bottomRight, b.bottomRight, out1 + at + step);
  }
}

}  // namespace pcd
