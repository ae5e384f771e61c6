#pragma once
// The library's settings for the run: the level every image is presented at, the rendering
// of its rows, their colour space, white and exposure. Our PCDLIB32.dll (and the native
// reader, with the same meaning) reads PCDLIB_RESOLUTION, PCDLIB_HIGHLIGHTS, PCDLIB_COLOUR,
// PCDLIB_WHITE and PCDLIB_EXPOSURE, and takes an unknown level for its default, so pcd2bmp
// checks every value itself rather than let a mistyped one pass unseen.
#include <string>

struct LibrarySetting {
  const char* variable;  // "PCDLIB_RESOLUTION"
  const char* kind;      // "level", for messages
  const char* fallback;  // the value when neither the option nor the variable gives one
  bool (*known)(const char* value);
  const char* (*names)();
  bool listed;  // names() lists the values, rather than saying what they are
};

extern const LibrarySetting kResolutionSetting;
extern const LibrarySetting kHighlightsSetting;
extern const LibrarySetting kColourSetting;
extern const LibrarySetting kWhiteSetting;
extern const LibrarySetting kExposureSetting;

// Every setting's value for the run, as the reader's settings take them.
struct ReaderSettings {
  std::string level, rendering, colour, white, exposure;
};

// The value for the run: option (a known value) when it is given, else found (the
// variable's value) when it is not empty, else the fallback. Returns why found is no such
// value, or "".
std::string resolveSetting(const LibrarySetting& setting, const std::string& option, const std::string& found,
                           std::string& value);
