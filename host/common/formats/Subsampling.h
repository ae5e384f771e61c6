#pragma once
// JPEG's chroma: every pixel's (4:4:4), every second column's (4:2:2), or every second
// column's of every second row (4:2:0).
#include <cstdint>

enum class Subsampling : uint8_t { Full, Half, Quarter };

// --subsampling's default: 4:4:4 from quality 90 up, where 4:2:0 would lose more colour
// detail than the quality asks to keep, else 4:2:0.
constexpr Subsampling defaultSubsampling(int quality) { return quality >= 90 ? Subsampling::Full : Subsampling::Quarter; }

// "4:4:4", "4:2:2", "4:2:0".
constexpr const char* subsamplingName(Subsampling subsampling) {
  return subsampling == Subsampling::Half ? "4:2:2" : subsampling == Subsampling::Quarter ? "4:2:0" : "4:4:4";
}

// The luma's sampling factors, horizontal and vertical, that a JPEG frame states for it
// (the chroma's being 1 and 1).
constexpr uint8_t horizontalFactor(Subsampling subsampling) { return subsampling == Subsampling::Full ? 1 : 2; }
constexpr uint8_t verticalFactor(Subsampling subsampling) { return subsampling == Subsampling::Quarter ? 2 : 1; }

// The subsampling of the luma's factors; false for any other pair.
constexpr bool subsamplingOf(uint8_t horizontal, uint8_t vertical, Subsampling& subsampling) {
  for (const Subsampling each : {Subsampling::Full, Subsampling::Half, Subsampling::Quarter}) {
    if (horizontalFactor(each) == horizontal && verticalFactor(each) == vertical) {
      subsampling = each;
      return true;
    }
  }
  return false;
}
