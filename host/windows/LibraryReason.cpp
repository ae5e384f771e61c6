/*
 * Finds the reason export by ordinal and reads its text, turning a missing export or a null into
 * "".
 */
#include "LibraryReason.h"

#include "LoadedLibrary.h"
#include "ModuleExports.h"

void LibraryReason::bind() {
  function_ = nullptr;
  if (const HMODULE library = loadedLibrary()) bindOrdinal(library, kLastReasonOrdinal, function_);
}

std::string LibraryReason::text() const {
  const char* reason = function_ ? function_() : nullptr;
  return reason ? reason : "";
}
