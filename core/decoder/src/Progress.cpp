/*
 * Thins progress reports by work done while counting in rows; the constructor reports zero and
 * finish() the total.
 */
#include "Progress.h"

namespace pcd {

ProgressMeter::ProgressMeter(const Progress& progress, uint32_t rows, uint64_t units)
    : progress_(progress), rows_(rows), units_(units), step_(units > kSteps ? (units + kSteps - 1) / kSteps : 1), next_(step_) {
  report(0);
}

void ProgressMeter::advance(uint64_t units) {
  done_ += units;
  // The full count is left to finish(). With 250 units the step is 3, so reports wait for at least
  // 3 more units.
  if (done_ < next_ || done_ >= units_) return;
  next_ = done_ + step_;
  // rows_ is below 2^15 and done_ below units_, a few thousand: no overflow.
  const auto rows = static_cast<uint32_t>(rows_ * done_ / units_);
  if (rows > reported_) report(rows);
}

void ProgressMeter::finish() { report(rows_); }

void ProgressMeter::report(uint32_t done) {
  reported_ = done;
  if (progress_.report != nullptr) progress_.report(progress_.context, done, rows_);
}

}  // namespace pcd
