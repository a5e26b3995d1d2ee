#include <gtest/gtest.h>

#include <string>

#include "clock.h"
#include "date_time.h"
#include "mail_date.h"

namespace {

constexpr double k2024 = 45458.5;  // 2024-06-15 12:00, the local clock in these tests

// "" stands for the value 0, a header without a valid date.
std::string Parsed(const std::string& value) {
    const double dt = ParseMailDate(value);
    return dt == 0 ? std::string() : toolkit::FormatDateTime("yyyy/mm/dd hh:nn:ss", dt);
}

}  // namespace

TEST(MailDate, ParsesAndMovesToJapanTime) {
    toolkit::ScopedClockOverride clock(k2024);
    struct Case {
        const char* value;
        const char* expected;
    } cases[] = {
        {"Tue, 15 Jan 2008 10:20:30 +0900", "2008/01/15 10:20:30"},
        {"15 Jan 2008 10:20:30 JST", "2008/01/15 10:20:30"},
        {"15 Jan 2008 10:20:30 jst", "2008/01/15 10:20:30"},
        {"15 Jan 2008 10:20:30 +09:00", "2008/01/15 10:20:30"},
        {" \t15  JAN  2008 10:20:30 +0900\r\n", "2008/01/15 10:20:30"},
        {"15 Jan 2008 01:20:30 GMT", "2008/01/15 10:20:30"},
        {"15 Jan 2008 10:20:30 -0500", "2008/01/16 00:20:30"},
        {"15 Jan 2008 10:20:30 -05:00", "2008/01/16 00:20:30"},
        {"15 Jan 2008 10:20:30 +0530", "2008/01/15 14:20:30"},
        {"15 Jan 2008 10:20:30 +1200", "2008/01/15 07:20:30"},
        {"1 Jan 2008 02:00:00 -1000", "2008/01/01 21:00:00"},
        {"1 Jan 2008 01:00:00 +1200", "2007/12/31 22:00:00"},
        // Zones that are no number count as UTC.
        {"15 Jan 2008 10:20:30 +0900 (JST)", "2008/01/15 19:20:30"},
        {"15 Jan 2008 10:20:30 EST", "2008/01/15 19:20:30"},
        {"15 Jan 2008 10:20:30 UT", "2008/01/15 19:20:30"},
        {"15 Jan 2008 10:20:30 Z", "2008/01/15 19:20:30"},
        {"15 Jan 2008 10:20:30 gmt", "2008/01/15 19:20:30"},
        {"15 Jan 2008 10:20:30", "2008/01/15 19:20:30"},
        {"15 Jan 2008 10:20 +0900", "2008/01/15 19:00:00"},
        // The day name goes with the byte after the comma.
        {"Tue,15 Jan 2008 10:20:30 +0900", "2008/01/05 10:20:30"},
        {"Tue, 15 Jan 2008", "2008/01/15 09:00:00"},
        // Two-digit years near 2024.
        {"15 Jan 08 10:20:30 +0900", "2008/01/15 10:20:30"},
        {"15 Jan 74 10:20:30 +0900", "2074/01/15 10:20:30"},
        {"15 Jan 75 10:20:30 +0900", "1975/01/15 10:20:30"},
        {"15 Jan 0 10:20:30 +0900", "2000/01/15 10:20:30"},
        // Calendar validity.
        {"31 Feb 2008 10:20:30 +0900", ""},
        {"29 Feb 2007 10:20:30 +0900", ""},
        {"29 Feb 1900 10:20:30 +0900", ""},
        {"29 Feb 2008 10:20:30 +0900", "2008/02/29 10:20:30"},
        {"29 Feb 2000 10:20:30 +0900", "2000/02/29 10:20:30"},
        {"31 Apr 2008 10:20:30 +0900", ""},
        {"31 Dec 9999 10:20:30 +0900", "9999/12/31 10:20:30"},
        {"15 Jan 10000 10:20:30 +0900", ""},
        {"15 Jan -1 10:20:30 +0900", ""},
        // Fields out of range fall back.
        {"0 Jan 2008 10:20:30 +0900", "2008/01/01 10:20:30"},
        {"32 Jan 2008 10:20:30 +0900", "2008/01/01 10:20:30"},
        {"xx Jan 2008 10:20:30 +0900", "2008/01/01 10:20:30"},
        {"-15 Jan 2008 10:20:30 +0900", "2008/01/01 10:20:30"},
        {"15 Sept 2008 10:20:30 +0900", "2008/01/15 10:20:30"},
        {"15 Dec 2008 10:20:30 +0900", "2008/12/15 10:20:30"},
        {"15 Ma 2008 10:20:30 +0900", "2008/03/15 10:20:30"},
        {"15 Jan 2008 24:60:61 +0900", "2008/01/15 00:00:00"},
        {"15 Jan 2008 -1:-1:-1 +0900", "2008/01/15 00:00:00"},
        {"15 Jan 2008 1 0:20:30 +0900", "2008/01/15 00:20:30"},
        // Numbers: optional sign, kept modulo 65536 however long.
        {"+15 Jan 2008 +10:+20:+30 +0900", "2008/01/15 10:20:30"},
        {"65551 Jan 2008 10:20:30 +0900", "2008/01/15 10:20:30"},
        {"-65521 Jan 2008 10:20:30 +0900", "2008/01/15 10:20:30"},
        {"18446744073709551631 Jan 2008 10:20:30 +0900", "2008/01/15 10:20:30"},
        {"15 Jan 67544 10:20:30 +0900", "2008/01/15 10:20:30"},
        {"15 Jan 2008 10:20:30 -99999999999999999999", ""},
        {"15 Jan 2008 10:20:30 +2", "2008/01/15 17:20:30"},
        {"1 Jan 0001 00:00:00 JST", "2001/01/01 00:00:00"},
        {"1 Jan 100 00:00:00 JST", "0100/01/01 00:00:00"},
        {"", "2000/01/01 09:00:00"},
        {" \r\n", "2000/01/01 09:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Parsed(c.value), c.expected) << '"' << c.value << '"';

    double expected = 0;
    ASSERT_TRUE(toolkit::TryEncodeDate(2008, 1, 15, expected));
    EXPECT_EQ(expected, 39462);
    expected += toolkit::EncodeTime(10, 20, 30);
    EXPECT_EQ(ParseMailDate("Tue, 15 Jan 2008 10:20:30 +0900"), expected);
    EXPECT_EQ(ParseMailDate("15 Jan 2008 10:20:30 JST"), expected);
    EXPECT_EQ(ParseMailDate("15 Jan 2008 01:20:30 GMT"), 39462 + toolkit::EncodeTime(1, 20, 30) + 0.375);
}

TEST(MailDate, EmptyValueFollowsTheClock) {
    struct Case {
        double now;
        const char* expected;
    } cases[] = {
        {36526, "2000/01/01 09:00:00"},     // 2000
        {54789, "2000/01/01 09:00:00"},     // 2050-01-01
        {55154, "2100/01/01 09:00:00"},     // 2051-01-01: 00 is 51 years ahead of 51
        {2958465, ""},                      // 9999: year 00 is 10000
    };
    for (const auto& c : cases) {
        toolkit::ScopedClockOverride clock(c.now);
        EXPECT_EQ(Parsed(""), c.expected) << c.now;
    }
}

// A zone must not push a date past the first or last representable day.
TEST(MailDate, ZoneStaysWithinTheRepresentableDays) {
    {
        toolkit::ScopedClockOverride clock(k2024);
        EXPECT_EQ(Parsed("31 Dec 9999 14:59:59 GMT"), "9999/12/31 23:59:59");
        EXPECT_EQ(Parsed("31 Dec 9999 15:00:00 GMT"), "");
        EXPECT_EQ(Parsed("31 Dec 9999 23:00:00 -0100"), "");
    }
    double year50 = 0;
    ASSERT_TRUE(toolkit::TryEncodeDate(50, 6, 15, year50));
    toolkit::ScopedClockOverride clock(year50);  // "01" is the year 1
    EXPECT_EQ(ParseMailDate("1 Jan 01 00:00:00 JST"), -693593);
    EXPECT_EQ(Parsed("1 Jan 01 00:00:00 +48:00"), "");
}

TEST(ExpandYear, StaysWithinFiftyYears) {
    struct Case {
        double now;
        int twoDigit, year;
    } cases[] = {
        {k2024, 0, 2000},  {k2024, 8, 2008},  {k2024, 74, 2074}, {k2024, 75, 1975}, {k2024, 99, 1999},
        {36161, 0, 2000},  {36161, 48, 2048}, {36161, 49, 1949}, {36161, 98, 1998},  // 1999
        {65746, 29, 2129}, {65746, 30, 2030}, {65746, 99, 2099},                      // 2080
    };
    for (const auto& c : cases) {
        toolkit::ScopedClockOverride clock(c.now);
        EXPECT_EQ(ExpandYear(c.twoDigit), c.year) << c.now << ' ' << c.twoDigit;
    }
}

TEST(SplitToken, TrimsThenCutsAtTheFirstSeparator) {
    struct Case {
        const char* text;
        char separator;
        const char* token;
        const char* rest;
    } cases[] = {
        {"15 Jan 2008", ' ', "15", "Jan 2008"},
        {" \t15  Jan \r\n", ' ', "15", " Jan"},
        {"10:20:30 +0900", ':', "10", "20:30 +0900"},
        {"30 +0900", ' ', "30", "+0900"},
        {"20 +0900", ':', "20 +0900", ""},
        {":20", ':', "", "20"},
        {"abc", ' ', "abc", ""},
        {"", ' ', "", ""},
        {" \x01\x1f ", ' ', "", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(SplitToken(text, c.separator), c.token) << '"' << c.text << '"';
        EXPECT_EQ(text, c.rest) << '"' << c.text << '"';
    }
}

TEST(ZoneToUtc, UsesTheZoneHoursOnly) {
    const double base = 39462.5;
    struct Case {
        const char* zone;
        double hours;  // added to reach UTC
    } cases[] = {
        {"JST", -9},   {"jSt", -9},    {"+0900", -9},   {"+09:00", -9},   {"-0500", 5}, {"-05:00", 5},
        {"+0530", -5}, {"-11:30", 11}, {"+5", -5},      {"-123", 123},    {" -0500 ", 5}, {"5", 0},
        {"", 0},       {"Z", 0},       {"GMT", 0},      {"+0900 (JST)", 0}, {"+ 0900", -9}, {"+-5", 5},
        {"+:3", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ZoneToUtc(c.zone, base), base + c.hours / 24) << '"' << c.zone << '"';
    EXPECT_EQ(UtcToJst(base), base + 0.375);
}
