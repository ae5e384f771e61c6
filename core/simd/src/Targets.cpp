/*
 * Narrows the processor's targets by PCD_SIMD once, on first use, and keeps the result, so later
 * changes to the variable have no effect.
 */
#include "simd/Targets.h"

#include <cctype>
#include <cstdlib>

namespace simd {
namespace {

bool sameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  // True only if both strings end together, so "avx" does not match "AVX2".
  return *a == *b;
}

}  // namespace

int64_t targetsNamed(const char* wanted, int64_t supported) {
  if (!wanted || !*wanted) return supported;
  // Takes the set bits from the lowest up, clearing each in turn: 0b1100 gives 0b0100, then
  // 0b1000.
  for (int64_t rest = supported; rest != 0; rest &= rest - 1) {
    const int64_t target = rest & -rest;
    if (sameName(wanted, hwy::TargetName(target))) return target;
  }
  return supported;
}

int64_t allowedTargets() {
  static const int64_t allowed = targetsNamed(std::getenv("PCD_SIMD"), hwy::SupportedTargets());
  return allowed;
}

int64_t chosenTarget(int64_t targets) {
  const int64_t usable = allowedTargets() & targets;
  // Lower bits are better targets; the scalar one is always compiled and always runs.
  return usable ? usable & -usable : HWY_SCALAR;
}

const char* chosenName() { return hwy::TargetName(chosenTarget(HWY_TARGETS)); }

}  // namespace simd
