/*
 * Maps renderings to their names and back through one table; the list in renderingNames() is
 * separate text and must be kept in step with it.
 */
#include "pcd/Rendering.h"

#include "SettingNames.h"

namespace pcd {

namespace {

constexpr NamedValue<Rendering> kNames[] = {
    {"keep", Rendering::Keep}, {"clip", Rendering::Clip}, {"full", Rendering::Full}};

}  // namespace

bool parseRendering(const char* text, Rendering& rendering) { return lookUpName(text, kNames, rendering); }

const char* renderingNames() { return "keep, clip, full"; }

const char* renderingName(Rendering rendering) {
  for (const NamedValue<Rendering>& entry : kNames) {
    if (entry.value == rendering) return entry.name;
  }
  // A value outside the table reads as "keep".
  return kNames[0].name;
}

}  // namespace pcd
