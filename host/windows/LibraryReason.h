#pragma once
// Our PCDLIB32.dll's reason for the calling thread's last open or read (LastReason.h),
// looked up by ordinal in the PCDLIB32.dll that the module loaded. Other implementations
// of the library lack the export; their hosts get the module's texts alone.
#include <string>

#include "LastReason.h"

class LibraryReason {
 public:
  // Binds to the export of the PCDLIB32.dll in the process, when it has one.
  void bind();
  bool available() const { return function_ != nullptr; }
  // The library's text for the calling thread; "" when it has none or lacks the export.
  std::string text() const;

 private:
  PcdLibLastReasonFunction function_ = nullptr;
};
