// Date-times as doubles: days since 1899-12-30 00:00, the fraction being the
// time of day. The scale is linear on both sides of day 0, so a date before
// 1899-12-30 plus its time of day decodes back to that date and time
// (-1.25 is 1899-12-28 18:00).
//
// Representable are the days of years 1 to 9999. Anything else (NaN,
// infinities, values before 0001-01-01 or from 10000-01-01 on) decodes to all
// zeros: year, month and day 0 and time 00:00:00, so FormatDateTime shows
// "00/00/00" rather than a wrong date.
#pragma once

#include <string>
#include <string_view>

namespace toolkit {

// Gregorian calendar, years 1..9999.
bool IsValidDate(int year, int month, int day);
// False and result untouched when the date is not valid.
bool TryEncodeDate(int year, int month, int day, double& result);
// The time of day as a fraction of a day (hour 0..23, minute and second 0..59).
double EncodeTime(int hour, int minute, int second);

// True when dt decodes to a real date of years 1..9999.
bool IsValidDateTime(double dt);

// Both round dt to the nearest millisecond first, so an encoded time comes
// back exactly and 23:59:59.9996 decodes as 00:00:00 of the next day.
void DecodeDate(double dt, int& year, int& month, int& day);
void DecodeTime(double dt, int& hour, int& minute, int& second);

// Tokens (lower case only): yyyy four-digit year, yy two-digit year, mm month,
// dd day, hh hour 00-23, nn minute, ss second, each zero-padded. Every other
// byte is copied as it is.
std::string FormatDateTime(std::string_view format, double dt);

}  // namespace toolkit
