#pragma once
// A time of the image pac's header (seconds since 1970-01-01 UTC) as a calendar date and a
// time of day, for the texts that show it: --info and the metadata written into outputs.
#include <cstdint>
#include <string>

struct UtcTime {
  uint32_t year, month, day;  // month and day from 1
  uint32_t hour, minute, second;
  uint32_t weekday;  // 0 Sunday .. 6 Saturday
};

UtcTime utcTime(uint32_t seconds);

// "1994-07-01T12:30:00Z"
std::string isoTime(uint32_t seconds);
// "1994:07:01 12:30:00", EXIF's form of a date and time.
std::string exifTime(uint32_t seconds);
// "Fri, 01 Jul 1994 12:30:00 GMT", the form PNG recommends for its Creation Time text.
std::string rfc1123Time(uint32_t seconds);
