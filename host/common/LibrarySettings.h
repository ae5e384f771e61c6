#pragma once
// The library's settings for the run: the level every image is presented at and the
// rendering of its rows. Our PCDLIB32.dll (and the native reader, with the same meaning)
// reads PCDLIB_RESOLUTION and PCDLIB_HIGHLIGHTS, and takes an unknown level for its default,
// so pcd2bmp checks both values itself rather than let a mistyped one pass unseen.
#include <string>

struct LibrarySetting {
  const char* variable;  // "PCDLIB_RESOLUTION"
  const char* kind;      // "level", for messages
  const char* fallback;  // the value when neither the option nor the variable gives one
  bool (*known)(const char* value);
  const char* (*names)();
};

extern const LibrarySetting kResolutionSetting;
extern const LibrarySetting kHighlightsSetting;

// The value for the run: option (a known value) when it is given, else found (the
// variable's value) when it is not empty, else the fallback. Returns why found is no such
// value, or "".
std::string resolveSetting(const LibrarySetting& setting, const std::string& option, const std::string& found,
                           std::string& value);
