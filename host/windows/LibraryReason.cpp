#include "LibraryReason.h"

#include <windows.h>

void LibraryReason::bind() {
  const HMODULE library = GetModuleHandleA("PCDLIB32.dll");
  function_ = library ? reinterpret_cast<PcdLibLastReasonFunction>(reinterpret_cast<void*>(
                            GetProcAddress(library, MAKEINTRESOURCEA(kLastReasonOrdinal))))
                      : nullptr;
}

std::string LibraryReason::text() const {
  const char* reason = function_ ? function_() : nullptr;
  return reason ? reason : "";
}
