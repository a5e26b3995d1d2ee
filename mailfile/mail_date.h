// Date header values (RFC 5322 dates and their obsolete forms) as date-times
// held in Japan Standard Time (UTC+9).
#pragma once

#include <string>
#include <string_view>

// Reads "[day-name[,]] day month year [hh:mm[:ss] [AM|PM]] [zone]", with white
// space (tabs and line breaks of an unfolded value too) and comments, nested
// ones included, between the parts; "Jan 15, 2008" and "15-Jan-08" are read
// as well. Names of days and months: any case, abbreviated or full. A year of
// two digits is 2000-2049 (00-49) or 1950-1999, one of three digits adds 1900.
// The zone: "+hhmm", "+hh:mm", "+h", a name (UT, GMT, Z, EST ... PDT, JST);
// another name, or none, is UTC. Returns 0 (no date) when day, month or year
// is missing or broken, the date or time is impossible, a numeric zone is
// malformed, or the zone moves the time out of years 1..9999. Never fails,
// never allocates.
double ParseMailDate(std::string_view value);

// Trims text (bytes 0x20 and below at both ends), then returns what lies before
// the first separator and leaves in text what follows it. Without a separator
// the whole trimmed text is the token and text becomes empty.
std::string SplitToken(std::string& text, char separator);

// A two-digit year 0-99 as the year within 50 years of toolkit::CurrentYear();
// a difference of exactly 50 stays in the current century. Mail dates do not
// use it: their two-digit years have a fixed century.
int ExpandYear(int twoDigitYear);

// Moves dateTime from the zone ("+0900", "-05:30", "+5", "EST", "JST") to UTC,
// as ParseMailDate reads zones; a zone it cannot read counts as UTC.
double ZoneToUtc(std::string_view zone, double dateTime);

// Adds nine hours.
double UtcToJst(double dateTime);
