/*
 * Converts between calendar dates with times and day-count doubles, and prints them by a token
 * pattern. Decoding takes one path: SplitDateTime checks the range, rounds to milliseconds and
 * yields a whole day and a remainder, and the civil-date arithmetic turns that day into year,
 * month and day. The arithmetic counts from 1970-01-01, so both directions shift by kUnixEpochDay.
 * No state is kept between calls.
 */
#include "date_time.h"

#include <cmath>

namespace toolkit {

namespace {

constexpr long long kMsPerDay = 86400000;
constexpr long long kFirstDay = -693593;  // 0001-01-01
constexpr long long kLastDay = 2958465;   // 9999-12-31
constexpr long long kUnixEpochDay = 25569;

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Civil-date arithmetic on 400-year eras, counted from 1970-01-01.
long long DaysFromCivil(int year, int month, int day) {
    // Years start in March here, which puts the leap day last: January and February belong to the
    // year before. 2000-02-29 has y 1999, era 4, yearOfEra 399 and dayOfYear 365, so dayOfEra is
    // 146096, the last day of its era, and the result is 11016.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = y / 400;  // y >= 0 for years 1..9999
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097LL + dayOfEra - 719468;
}

void CivilFromDays(long long days, int& year, int& month, int& day) {
    days += 719468;  // >= 0 for every representable day
    const long long era = days / 146097;
    const int dayOfEra = static_cast<int>(days - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives the year. Day 146096
    // becomes (146096 - 100 + 4 - 1) / 365 = 399, not 400.
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(era * 400 + yearOfEra) + (month <= 2 ? 1 : 0);
}

// Rounds to whole milliseconds, then splits into the day (rounded down) and
// the milliseconds into that day. False outside years 1..9999, NaN and
// infinities included.
bool SplitDateTime(double dt, long long& days, long long& msOfDay) {
    // Written so that NaN fails it. The slack lets a value just below the first day round up into
    // it; the exact check comes at the end.
    if (!(dt > static_cast<double>(kFirstDay - 2) && dt < static_cast<double>(kLastDay + 2))) return false;
    const long long ms = std::llround(dt * static_cast<double>(kMsPerDay));
    days = ms / kMsPerDay;
    msOfDay = ms % kMsPerDay;
    // Division truncates toward zero, so a negative remainder belongs to the day before: -1.25
    // gives day -1 and -21600000 ms, which become day -2 and 64800000 ms, or 18:00.
    if (msOfDay < 0) {
        --days;
        msOfDay += kMsPerDay;
    }
    return days >= kFirstDay && days <= kLastDay;
}

void AppendDigits(std::string& out, int value, int width) {
    char digits[4];
    // Fills from the right, so higher digits that do not fit are dropped; width is at most 4.
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits, static_cast<std::size_t>(width));
}

}  // namespace

bool IsValidDate(int year, int month, int day) {
    // The month is tested before DaysInMonth uses it as an array index.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool TryEncodeDate(int year, int month, int day, double& result) {
    if (!IsValidDate(year, month, day)) return false;
    result = static_cast<double>(DaysFromCivil(year, month, day) + kUnixEpochDay);
    return true;
}

double EncodeTime(int hour, int minute, int second) {
    return static_cast<double>(hour * 3600 + minute * 60 + second) / 86400.0;
}

bool IsValidDateTime(double dt) {
    long long days = 0;
    long long ms = 0;
    return SplitDateTime(dt, days, ms);
}

void DecodeDate(double dt, int& year, int& month, int& day) {
    long long days = 0;
    long long ms = 0;
    if (!SplitDateTime(dt, days, ms)) {
        year = month = day = 0;
        return;
    }
    CivilFromDays(days - kUnixEpochDay, year, month, day);
}

void DecodeTime(double dt, int& hour, int& minute, int& second) {
    long long days = 0;
    long long ms = 0;
    if (!SplitDateTime(dt, days, ms)) {
        hour = minute = second = 0;
        return;
    }
    // Milliseconds are cut off, so 12:00:00.999 gives second 0.
    const int seconds = static_cast<int>(ms / 1000);
    hour = seconds / 3600;
    minute = seconds / 60 % 60;
    second = seconds % 60;
}

std::string FormatDateTime(std::string_view format, double dt) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    DecodeDate(dt, year, month, day);
    DecodeTime(dt, hour, minute, second);

    std::string out;
    out.reserve(format.size() + 4);
    std::size_t i = 0;
    while (i < format.size()) {
        const std::string_view rest = format.substr(i);
        // Tested before "yy", which would otherwise match twice and print the short year two
        // times.
        if (rest.starts_with("yyyy")) {
            AppendDigits(out, year, 4);
            i += 4;
            continue;
        }
        // -1 stands for no token, because 0 is a real value, such as hour 0.
        int value = -1;
        if (rest.starts_with("yy"))
            value = year % 100;
        else if (rest.starts_with("mm"))
            value = month;
        else if (rest.starts_with("dd"))
            value = day;
        else if (rest.starts_with("hh"))
            value = hour;
        else if (rest.starts_with("nn"))
            value = minute;
        else if (rest.starts_with("ss"))
            value = second;
        if (value >= 0) {
            AppendDigits(out, value, 2);
            i += 2;
        } else {
            out += format[i];
            ++i;
        }
    }
    return out;
}

}  // namespace toolkit
