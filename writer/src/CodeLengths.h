// Code lengths of a length-limited prefix code, from symbol weights.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pcd::writer {

// The lengths (1 .. maxLength) of a prefix code for symbols of these weights (any of them may
// be zero) that minimise the sum of weight times length, with `reserved` code words of
// maxLength bits left unused: sum of 2^(maxLength - length) <= 2^maxLength - reserved.
// Needs 1 <= weights.size() and weights.size() + reserved <= 2^maxLength, maxLength <= 31.
std::vector<uint8_t> limitedCodeLengths(const std::vector<uint64_t>& weights, unsigned maxLength, size_t reserved);

}  // namespace pcd::writer
