/*
 * Passes thumbnail turns to an optional library export; while function_ is null, after a failed
 * bind, turnNextOverview does nothing.
 */
#include "LibraryTurns.h"

#include "LoadedLibrary.h"
#include "ModuleExports.h"

void LibraryTurns::bind() {
  function_ = nullptr;
  if (const HMODULE library = loadedLibrary()) bindOrdinal(library, kTurnThumbnailsOrdinal, function_);
}

void LibraryTurns::turnNextOverview(const std::vector<uint8_t>& codes) const {
  if (function_ && !codes.empty()) function_(codes.data(), static_cast<uint32_t>(codes.size()));
}
