// Date header values (RFC 822 dates, read leniently) as date-times held in
// Japan Standard Time (UTC+9).
#pragma once

#include <string>
#include <string_view>

// Day, month, year, hour, minute and second are read as signed decimals kept
// modulo 65536 (so "-1" is 65535 and any number of digits reads without
// overflow); a field that is no number reads as 0, then falls back by its range
// rule. Returns 0 when year, month and day are no date of years 1..9999, or
// when the zone moves the time out of them. Never fails.
double ParseMailDate(std::string_view value);

// Trims text (bytes 0x20 and below at both ends), then returns what lies before
// the first separator and leaves in text what follows it. Without a separator
// the whole trimmed text is the token and text becomes empty.
std::string SplitToken(std::string& text, char separator);

// A two-digit year 0-99 as the year within 50 years of toolkit::CurrentYear();
// a difference of exactly 50 stays in the current century.
int ExpandYear(int twoDigitYear);

// Moves dateTime from the zone ("+0900", "-05:00", "JST") to UTC. Only the
// zone's hours count; a zone whose hours are no number counts as UTC. Hours
// beyond the int range saturate.
double ZoneToUtc(std::string_view zone, double dateTime);

// Adds nine hours.
double UtcToJst(double dateTime);
