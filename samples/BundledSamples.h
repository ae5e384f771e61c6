#pragma once
// The image pacs in samples/: the test card at 16Base, landscape and portrait, made by the
// fixture writer. make_samples writes them; a test checks the committed files against them.
#include <cstdint>
#include <string>
#include <vector>

struct BundledSample {
  const char* fileName;
  uint8_t rotation;  // 0 landscape; 1 and 3 portrait, stored turned either way
};

const std::vector<BundledSample>& bundledSamples();

// The sample's file bytes; false with the reason when the writer refuses.
bool makeSample(const BundledSample& sample, std::vector<uint8_t>& bytes, std::string& error);
