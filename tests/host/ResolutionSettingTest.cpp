/*
 * Checks which value applyResolution leaves in PCDLIB_RESOLUTION: the option if given, else a
 * valid value already there, else max. An unknown value found there is reported and left alone.
 * The variable belongs to the whole process, so the test sets it before each case and removes it
 * at the end.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "Resolution.h"

namespace {

std::string variable() {
  char value[64];
  // On success the length excludes the terminator; when the buffer is too small it is the size
  // needed, so it is not below 64. An unset variable reads as empty.
  const DWORD length = GetEnvironmentVariableA("PCDLIB_RESOLUTION", value, sizeof value);
  return length < sizeof value ? std::string(value, length) : "(long)";
}

TEST(ResolutionSetting, WhatTheLibraryIsLeftWith) {
  struct Case {
    const char* option;
    const char* found;
    const char* error;  // the start of the reason, "" for none
    const char* left;   // PCDLIB_RESOLUTION afterwards
  };
  const Case cases[] = {
      {"", nullptr, "", "max"},
      {"", "", "", "max"},
      {"", "base4", "", "base4"},
      {"", "4BASE", "", "4BASE"},
      {"base16", "bogus", "", "base16"},
      {"16base", nullptr, "", "16base"},
      {"", "bogus", "PCDLIB_RESOLUTION=bogus is no level: use one of base16,", "bogus"},
      {"", "a value longer than any level name", "PCDLIB_RESOLUTION=a value longer", "a value longer than any level name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " / " + (c.found ? c.found : "unset"));
    SetEnvironmentVariableA("PCDLIB_RESOLUTION", c.found);
    const std::string error = applyResolution(c.option);
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    // Needed because an empty prefix matches any text.
    EXPECT_EQ(error.empty(), c.error[0] == '\0') << error;
    EXPECT_EQ(variable(), c.left);
  }
  SetEnvironmentVariableA("PCDLIB_RESOLUTION", nullptr);
}

}  // namespace
