#pragma once
#include <string>

// "Cannot open file." with the reason "a folder, not a file" gives
// "Cannot open file. (a folder, not a file)"; without a reason, the text alone.
inline std::string withReason(const std::string& text, const std::string& reason) {
  return reason.empty() ? text : text + " (" + reason + ")";
}
