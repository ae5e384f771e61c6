// The choice of instruction set: PCD_SIMD's names, and that the decoder runs the one chosen.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "KernelTable.h"
#include "simd/Targets.h"

namespace {

std::string upper(const char* name) {
  std::string s(name);
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

std::string lower(const char* name) {
  std::string s(name);
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// Over the targets of the processor at hand, whichever it is: each by its name in any letter
// case, and every other value leaving the choice to the dispatch.
TEST(SimdTargets, TheEnvironmentNamesOneTheProcessorHas) {
  const int64_t supported = hwy::SupportedTargets() | HWY_SCALAR;
  struct Case {
    const char* wanted;
    int64_t allowed;
  } const fixed[] = {
      {nullptr, supported}, {"", supported}, {"scalar", HWY_SCALAR}, {"SCALAR", HWY_SCALAR}, {"best", supported},
  };
  for (const Case& c : fixed)
    EXPECT_EQ(simd::targetsNamed(c.wanted, supported), c.allowed) << (c.wanted ? c.wanted : "(unset)");
  for (int64_t rest = supported; rest != 0; rest &= rest - 1) {
    const int64_t target = rest & -rest;
    const char* name = hwy::TargetName(target);
    for (const std::string& spelled : {std::string(name), upper(name), lower(name)})
      EXPECT_EQ(simd::targetsNamed(spelled.c_str(), supported), target) << spelled;
    EXPECT_EQ(simd::targetsNamed((std::string(name) + "x").c_str(), supported), supported) << name << "x";
  }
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
