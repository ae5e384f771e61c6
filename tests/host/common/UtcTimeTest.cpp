// The header's times as each text shows them, across month ends, leap days and weekdays.
#include <gtest/gtest.h>

#include "UtcTime.h"

namespace {

TEST(UtcTime, EachFormOfTheSameMoment) {
  // 2000 is a leap year because 400 divides it, though 100 does too. One second after 1767225599
  // every field from second to year changes. The last row is the largest 32-bit count, which fits
  // only while seconds stay unsigned.
  const struct {
    uint32_t seconds;
    const char *iso, *exif, *rfc1123;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z", "1970:01:01 00:00:00", "Thu, 01 Jan 1970 00:00:00 GMT"},
      {773065800, "1994-07-01T12:30:00Z", "1994:07:01 12:30:00", "Fri, 01 Jul 1994 12:30:00 GMT"},
      {951782400, "2000-02-29T00:00:00Z", "2000:02:29 00:00:00", "Tue, 29 Feb 2000 00:00:00 GMT"},
      {1767225599, "2025-12-31T23:59:59Z", "2025:12:31 23:59:59", "Wed, 31 Dec 2025 23:59:59 GMT"},
      {4294967295u, "2106-02-07T06:28:15Z", "2106:02:07 06:28:15", "Sun, 07 Feb 2106 06:28:15 GMT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isoTime(c.seconds), c.iso);
    EXPECT_EQ(exifTime(c.seconds), c.exif);
    EXPECT_EQ(rfc1123Time(c.seconds), c.rfc1123);
  }
}

}  // namespace
