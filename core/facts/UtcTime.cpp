/*
 * Converts seconds since 1970 to a UTC date and time by integer arithmetic alone, then prints it
 * in three fixed forms. Each printing function goes through utcTime, so the forms agree on the
 * same instant, and neither time zone nor locale plays a part.
 */
#include "UtcTime.h"

#include <cstdio>

UtcTime utcTime(uint32_t seconds) {
  // The proleptic Gregorian date of a day count, in eras of 400 years (146097 days) that
  // start on 1 March, so that the leap day ends each year; no time zone, no calendar call.
  const uint32_t days = seconds / 86400, inDay = seconds % 86400;
  const uint32_t fromEra = days + 719468;  // days from 0000-03-01 to 1970-01-01
  const uint32_t era = fromEra / 146097, dayOfEra = fromEra % 146097;
  // The three terms take out the leap days, so that dividing by 365 gives whole years. For 1 July
  // 1994, dayOfEra is 144027: 144027 - 98 + 3 - 0 = 143932, which gives year 394 of the era.
  const uint32_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const uint32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // From March on, every five months take 153 days. Day 122 of the year gives month 4, which is
  // July, and day 1.
  const uint32_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const uint32_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  const uint32_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  // January and February end a year that began in March, so they belong to the next calendar year.
  const uint32_t year = era * 400 + yearOfEra + (month <= 2 ? 1 : 0);
  // 1970-01-01 was a Thursday.
  return {year, month, day, inDay / 3600, inDay / 60 % 60, inDay % 60, (days + 4) % 7};
}

namespace {

// The format must take exactly six unsigned values, in the order year to second.
std::string formatted(const char* format, const UtcTime& t) {
  char text[40];
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(t.year), static_cast<unsigned>(t.month),
                static_cast<unsigned>(t.day), static_cast<unsigned>(t.hour), static_cast<unsigned>(t.minute),
                static_cast<unsigned>(t.second));
  return text;
}

}  // namespace

std::string isoTime(uint32_t seconds) { return formatted("%04u-%02u-%02uT%02u:%02u:%02uZ", utcTime(seconds)); }

std::string exifTime(uint32_t seconds) { return formatted("%04u:%02u:%02u %02u:%02u:%02u", utcTime(seconds)); }

std::string rfc1123Time(uint32_t seconds) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const UtcTime t = utcTime(seconds);
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02u %s %04u %02u:%02u:%02u GMT", kDays[t.weekday],
                static_cast<unsigned>(t.day), kMonths[t.month - 1], static_cast<unsigned>(t.year),
                static_cast<unsigned>(t.hour), static_cast<unsigned>(t.minute), static_cast<unsigned>(t.second));
  return text;
}
