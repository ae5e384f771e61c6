/*
 * Holds one constant tone per rendering; toneFor() returns references to them, valid for the
 * program's life, with keep as the fallback.
 */
#include "Tone.h"

namespace pcd::colour {

namespace {

constexpr Tone kKeep{matrix(1.0), true};
constexpr Tone kClip{matrix(1.0), false};
constexpr Tone kFull{matrix(1 / 1.3584), false};

}  // namespace

const Tone& toneFor(Rendering rendering) {
  switch (rendering) {
    case Rendering::Clip: return kClip;
    case Rendering::Full: return kFull;
    case Rendering::Keep: break;
  }
  return kKeep;
}

}  // namespace pcd::colour
