#include "ProgressBar.h"

#include <algorithm>
#include <cstdio>

double fileFraction(int32_t rowsBefore, int32_t stripRows, int32_t percent, int32_t height) {
  if (height <= 0) return 0;
  const double inStrip = stripRows * std::clamp(percent, 0, 100) / 100.0;
  return std::clamp((rowsBefore + inStrip) / height, 0.0, 1.0);
}

std::string renderBar(double fraction, size_t width, const std::string& name) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  const auto filled = static_cast<size_t>(fraction * width);
  char percent[8];
  std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(fraction * 100));
  return "[" + std::string(filled, '#') + std::string(width - filled, '-') + "] " + percent + "  " +
         name;
}
