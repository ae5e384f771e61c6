// How the display values of the published decode become output values. A Photo CD stores
// light above reference white on purpose (a neutral Y = 182 is white, about 247 on the
// display scale; the top code 255 is 346.4), which the published decode clips at 255.
#pragma once

namespace pcd {

enum class Rendering : unsigned char {
  // Every channel up to 200 as published; from 200 up to 346.4, the top neutral value, a
  // smooth roll-off that reaches 255 there, instead of the clip (colour::rollOff).
  Keep,
  // The published decode, rounded and clipped to the output range.
  Clip,
  // The whole neutral range scaled linearly: 346.4 becomes the top output value.
  Full,
};

// The setting's names, in any letter case: "keep", "clip", "full". False, rendering
// untouched, for anything else.
bool parseRendering(const char* text, Rendering& rendering);

// The names parseRendering takes, separated by ", ", for messages.
const char* renderingNames();

const char* renderingName(Rendering rendering);

}  // namespace pcd
