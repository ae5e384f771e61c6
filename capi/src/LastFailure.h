// The words of a handle's last failure (an image's or a disc's), which photocd_message and
// photocd_disc_message give.
#pragma once

#include <string>

#include "pcd/ShownText.h"
#include "photocd.h"

namespace photocd {

class LastFailure {
 public:
  // The status, with the words of the failure, or "" for success; shown safely, as names
  // and reasons come from files and a caller may print them on a terminal.
  int fail(int status, const std::string& detail) {
    message_ = pcd::shownText(detail);
    return status;
  }
  int succeed() {
    message_.clear();
    return PHOTOCD_OK;
  }
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

}  // namespace photocd
