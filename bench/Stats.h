#pragma once
// Repeated timings summarised as a median with its interquartile spread, so that figures
// taken in one run can be compared as ratios on a noisy machine.
#include <algorithm>
#include <vector>

struct Timing {
  double median;
  double lowQuartile;
  double highQuartile;
};

inline Timing summarise(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const auto at = [&](double fraction) {
    return samples[static_cast<size_t>(fraction * (samples.size() - 1) + 0.5)];
  };
  return {at(0.5), at(0.25), at(0.75)};
}
