// The choice of instruction set: PCD_SIMD's names, and that the decoder runs the one chosen.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "KernelTable.h"
#include "simd/Targets.h"

namespace {

TEST(SimdTargets, TheEnvironmentNamesOneTheProcessorHas) {
  const int64_t supported = HWY_SCALAR | HWY_SSE4 | HWY_AVX2;
  struct Case {
    const char* wanted;
    int64_t allowed;
  } const cases[] = {
      {nullptr, supported},   {"", supported},         {"scalar", HWY_SCALAR}, {"SCALAR", HWY_SCALAR},
      {"Avx2", HWY_AVX2},     {"sse4", HWY_SSE4},      {"avx3", supported},    {"avx", supported},
      {"avx22", supported},   {"best", supported},
  };
  for (const Case& c : cases)
    EXPECT_EQ(simd::targetsNamed(c.wanted, supported), c.allowed) << (c.wanted ? c.wanted : "(unset)");
}

std::string upper(const char* name) {
  std::string s(name);
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// Under PCD_SIMD=scalar (ctest's decoder.scalar) the rows come from the scalar kernel.
TEST(SimdTargets, TheDecoderRunsTheChosenKernel) {
  const pcd::Kernel& chosen = pcd::chosenKernel();
  EXPECT_STREQ(chosen.name, simd::chosenName());
  const char* wanted = std::getenv("PCD_SIMD");
  if (wanted && *wanted) {
    bool known = false;
    for (const pcd::Kernel& kernel : pcd::kernels()) known = known || upper(wanted) == kernel.name;
    if (known) {
      EXPECT_EQ(upper(wanted), chosen.name);
    }
  } else {
    EXPECT_STREQ(chosen.name, pcd::kernels().back().name) << "unset, the fastest";
  }
}

}  // namespace
