/*
 * Fails the test for each rule a parsed code table breaks, going through its words once.
 */
#include "CodeRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace pcd::test {

namespace {

unsigned leadingOnes(const TableEntry& e) {
  unsigned n = 0;
  while (n < e.length && (e.code >> (15 - n) & 1)) ++n;
  return n;
}

unsigned trailingOnes(const TableEntry& e) {
  // Codes are left-aligned in 16 bits: a 3-bit word ends at bit 13.
  unsigned n = 0;
  while (n < e.length && (e.code >> (16 - e.length + n) & 1)) ++n;
  return n;
}

}  // namespace

void expectCodeRules(const ParsedTable& table) {
  std::set<int> residuals;
  unsigned leading = 0, trailing = 0;
  for (const auto& e : table.entries) {
    EXPECT_TRUE(residuals.insert(e.residual).second) << "residual " << int{e.residual} << " twice";
    EXPECT_LT(leadingOnes(e), e.length) << "an all-1s code for residual " << int{e.residual};
    leading = std::max(leading, leadingOnes(e));
    trailing = std::max(trailing, trailingOnes(e));
  }
  EXPECT_EQ(residuals.count(0), 1u);
  // With no all-1s word, a run spans at most one word's end and the next one's start, staying
  // below the marker's 23 1-bits.
  EXPECT_LE(leading + trailing, 22u);
}

}  // namespace pcd::test
