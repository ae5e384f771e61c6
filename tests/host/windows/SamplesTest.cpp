/*
 * Makes each bundled sample again in memory and compares it with the committed file, so that a
 * change to one without the other fails.
 */
#include <gtest/gtest.h>

#include "BundledSamples.h"
#include "FileBytes.h"
#include "Product.h"

namespace {

TEST(Samples, CommittedFilesAreWhatTheGeneratorMakes) {
  // An empty list would let the loop pass without checking anything.
  ASSERT_FALSE(bundledSamples().empty());
  for (const BundledSample& sample : bundledSamples()) {
    std::vector<uint8_t> made;
    std::string error;
    ASSERT_TRUE(makeSample(sample, made, error)) << sample.fileName << ": " << error;
    const std::vector<uint8_t> committed = readBytes(samplePath(sample.fileName));
    EXPECT_EQ(committed.size(), made.size()) << sample.fileName;
    EXPECT_TRUE(committed == made)
        << sample.fileName << " is stale: build the regenerate_samples target";
  }
}

}  // namespace
