/*
 * Checks that describeFilter turns tilde-separated pairs of description and pattern into readable
 * text and returns a filter without pairs unchanged.
 */
#include <gtest/gtest.h>

#include "Module.h"

namespace {

TEST(ModuleFilter, PairsOfDescriptionAndPattern) {
  const std::pair<const char*, const char*> cases[] = {
      {"Photo CD~*.pcd~", "Photo CD (*.pcd)"},
      {"A~*.a~B~*.b;*.c~", "A (*.a), B (*.b;*.c)"},
      {"A~*.a", "A (*.a)"},  // the last tilde missing
      {"no pairs", "no pairs"},
      {"", ""},
  };
  for (const auto& [filter, expected] : cases)
    EXPECT_EQ(describeFilter(filter), expected) << filter;
}

}  // namespace
