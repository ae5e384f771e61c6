// The instruction set the core's vector routines run with, chosen once per process: the best
// of Highway's targets that the processor has, unless the environment names one.
//
// PCD_SIMD=scalar forces the target without vectors, PCD_SIMD=avx2 (sse4, avx3, neon, ...:
// Highway's target names in any letter case) a particular one where the processor has it;
// unset, empty or `best`, the best. A name the processor cannot run, or an unknown one,
// leaves the best in place, and chosenName() says which it is.
#pragma once

#include <cstdint>

#include <hwy/targets.h>

namespace simd {

// Highway's target bits that the processor runs, as the environment narrows them.
int64_t allowedTargets();

// The targets of `supported` that a PCD_SIMD value (null when unset) allows.
int64_t targetsNamed(const char* wanted, int64_t supported);

// The target the routines run with: the best of those allowed that a file compiled in
// (targets, HWY_TARGETS where the call is made).
int64_t chosenTarget(int64_t targets);

// The chosen target's name, as Highway spells it ("AVX2", "SCALAR").
const char* chosenName();

// The entry of a dispatch table (HWY_EXPORT) for one target, to be called from the file that
// holds the table so that its HWY_TARGETS index it.
// Where Highway compiles one target alone (a processor it has no runtime dispatch for, such
// as s390x), the table holds that one entry.
template <typename Function>
Function entryFor(const Function* table, int64_t target) {
#if HWY_TARGETS == HWY_STATIC_TARGET
  static_cast<void>(target);
  return table[0];
#else
  hwy::ChosenTarget one;
  one.Update(target);
  return table[one.GetIndex()];
#endif
}

}  // namespace simd

// The chosen target's entry of the table that HWY_EXPORT(name) made in this file.
#define PCD_SIMD_CHOSEN(name) \
  ::simd::entryFor(HWY_DISPATCH_TABLE(name), ::simd::chosenTarget(HWY_TARGETS))
