/*
 * Checks how the text of a mail's date header becomes a day number in Japan time, whose whole part
 * counts days and whose fraction is the time of day. Tables of input and expected output drive
 * ParseMailDate, and Parsed turns its number back into text for the comparison. SplitToken,
 * ZoneToUtc, UtcToJst and ExpandYear are also checked on their own. Where the current date could
 * matter, a ScopedClockOverride sets it before the call, since the answer of ExpandYear moves with
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "clock.h"
#include "date_time.h"
#include "mail_date.h"

namespace {

constexpr double k2024 = 45458.5;  // 2024-06-15 12:00, the local clock in these tests

// "" stands for the value 0, a header without a valid date.
std::string Parsed(const std::string& value) {
    // 0 is also the number of a real moment, midnight on 1899-12-30, so that moment would read as
    // no date here. The tables keep away from it.
    const double dt = ParseMailDate(value);
    return dt == 0 ? std::string() : toolkit::FormatDateTime("yyyy/mm/dd hh:nn:ss", dt);
}

}  // namespace

TEST(MailDate, ParsesAndMovesToJapanTime) {
    // Set before the first parse, so that a row that did read the current date would give the same
    // answer on each run.
    toolkit::ScopedClockOverride clock(k2024);
    // 10:20:30 -0500 is 15:20:30 UTC, and nine hours more give 00:20:30 on the 16th. Without a
    // zone a bare 15 Jan 2008 becomes 09:00:00, while with +0900 it stays at 00:00:00. Some rows
    // aim at numbers that wrap: 65551 is 15 + 65536 and 18446744073709551631 is 15 + 2^64, so a
    // day cut down to 16 or 64 bits would pass for the 15th.
    struct Case {
        const char* value;
        // Short years depend on the count of digits: 49 is 2049 but 50 is 1950, and three digits
        // count from 1900, so 108 is 2008. Four digits are taken as written, which makes 0001 the
        // year 1.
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
        {"15 Jan 2008 10:20:30 +0530", "2008/01/15 13:50:30"},
        {"15 Jan 2008 10:20:30 -0330", "2008/01/15 22:50:30"},
        {"15 Jan 2008 10:20:30 +1200", "2008/01/15 07:20:30"},
        {"1 Jan 2008 02:00:00 -1000", "2008/01/01 21:00:00"},
        {"1 Jan 2008 01:00:00 +1200", "2007/12/31 22:00:00"},
        {"15 Jan 2008 10:20:30 +2", "2008/01/15 17:20:30"},
        // Comments go wherever white space may, nested or left open.
        {"15 Jan 2008 10:20:30 +0900 (JST)", "2008/01/15 10:20:30"},
        {"Tue, 15 Jan 2008 10:20:30 (EDT) -0400", "2008/01/15 23:20:30"},
        {"(Tue) 15 (a (nested) one) Jan 2008 10:20:30 +0900 (\\) still (in) it)", "2008/01/15 10:20:30"},
        {"15 Jan 2008 10:20:30 +0900 (unclosed", "2008/01/15 10:20:30"},
        // An unfolded value keeps its line breaks.
        {"Tue,\r\n 15 Jan 2008\r\n\t10:20:30\r\n +0900", "2008/01/15 10:20:30"},
        // Zone names in any case; unknown ones and military letters are UTC, as is no zone.
        {"15 Jan 2008 10:20:30 EST", "2008/01/16 00:20:30"},
        {"15 Jan 2008 10:20:30 edt", "2008/01/15 23:20:30"},
        {"15 Jan 2008 10:20:30 CST", "2008/01/16 01:20:30"},
        {"15 Jan 2008 10:20:30 CDT", "2008/01/16 00:20:30"},
        {"15 Jan 2008 10:20:30 MST", "2008/01/16 02:20:30"},
        {"15 Jan 2008 10:20:30 MDT", "2008/01/16 01:20:30"},
        {"15 Jan 2008 10:20:30 PST", "2008/01/16 03:20:30"},
        {"15 Jan 2008 10:20:30 Pdt", "2008/01/16 02:20:30"},
        {"15 Jan 2008 10:20:30 UT", "2008/01/15 19:20:30"},
        {"15 Jan 2008 10:20:30 Z", "2008/01/15 19:20:30"},
        {"15 Jan 2008 10:20:30 gmt", "2008/01/15 19:20:30"},
        {"15 Jan 2008 10:20:30 A", "2008/01/15 19:20:30"},
        {"15 Jan 2008 10:20:30 CET", "2008/01/15 19:20:30"},
        {"15 Jan 2008 10:20:30 GMT+0900", "2008/01/15 10:20:30"},
        {"15 Jan 2008 10:20:30", "2008/01/15 19:20:30"},
        // Day names, seconds and the time may be missing; the obsolete and the lenient forms.
        {"15 Jan 2008 10:20 +0900", "2008/01/15 10:20:00"},
        {"Tue,15 Jan 2008 10:20:30 +0900", "2008/01/15 10:20:30"},
        {"Tue 15 Jan 2008 10:20:30 +0900", "2008/01/15 10:20:30"},
        {"Tuesday, 15 January 2008 10:20:30 +0900", "2008/01/15 10:20:30"},
        {"Di, 15 Jan 2008 10:20:30 +0900", "2008/01/15 10:20:30"},
        {"Tue, 15 Jan 2008", "2008/01/15 09:00:00"},
        {"15 Jan 2008 +0900", "2008/01/15 00:00:00"},
        {"Tue, 15 Jan 2008 10 : 20 : 30 +0900", "2008/01/15 10:20:30"},
        {"Tuesday, 15-Jan-08 10:20:30 GMT", "2008/01/15 19:20:30"},
        {"Jan 15, 2008 3:04 PM", "2008/01/16 00:04:00"},
        {"Jan 15 2008 12:04 AM +0900", "2008/01/15 00:04:00"},
        {"15 Sept 2008 10:20:30 +0900", "2008/09/15 10:20:30"},
        {"15 Dec 2008 10:20:30 +0900", "2008/12/15 10:20:30"},
        {"15 Jan 2008 23:59:60 +0900", "2008/01/15 23:59:59"},
        // Years of two and three digits have a fixed century.
        {"15 Jan 08 10:20:30 +0900", "2008/01/15 10:20:30"},
        {"15 Jan 49 10:20:30 +0900", "2049/01/15 10:20:30"},
        {"15 Jan 50 10:20:30 +0900", "1950/01/15 10:20:30"},
        {"15 Jan 74 10:20:30 +0900", "1974/01/15 10:20:30"},
        {"15 Jan 75 10:20:30 +0900", "1975/01/15 10:20:30"},
        {"15 Jan 0 10:20:30 +0900", "2000/01/15 10:20:30"},
        {"15 Jan 108 10:20:30 +0900", "2008/01/15 10:20:30"},
        {"1 Jan 100 00:00:00 JST", "2000/01/01 00:00:00"},
        {"1 Jan 0001 00:00:00 JST", "0001/01/01 00:00:00"},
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
        // A missing, broken or impossible part is no date, never a made-up one.
        {"0 Jan 2008 10:20:30 +0900", ""},
        {"32 Jan 2008 10:20:30 +0900", ""},
        {"xx Jan 2008 10:20:30 +0900", ""},
        {"-15 Jan 2008 10:20:30 +0900", ""},
        {"15 Ma 2008 10:20:30 +0900", ""},
        {"15 Jan 2008 24:60:61 +0900", ""},
        {"15 Jan 2008 24:00:00 +0900", ""},
        {"15 Jan 2008 10:60 +0900", ""},
        {"15 Jan 2008 13:20 PM", ""},
        {"15 Jan 2008 -1:-1:-1 +0900", ""},
        {"15 Jan 2008 1 0:20:30 +0900", ""},
        {"15 Jan 2008 10:20:30 +0960", ""},
        {"15 Jan 2008 10:20:30 +09000", ""},
        {"15 Jan 2008 10:20:30 -99999999999999999999", ""},
        {"+15 Jan 2008 +10:+20:+30 +0900", ""},
        {"65551 Jan 2008 10:20:30 +0900", ""},
        {"-65521 Jan 2008 10:20:30 +0900", ""},
        {"18446744073709551631 Jan 2008 10:20:30 +0900", ""},
        {"15 Jan 67544 10:20:30 +0900", ""},
        {"15 Jan", ""},
        {"Jan 2008", ""},
        {"15 2008 10:20:30", ""},
        {"Tue,", ""},
        {"Whenever", ""},
        {"(15 Jan 2008 10:20:30 +0900)", ""},
        {"", ""},
        {" \r\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Parsed(c.value), c.expected) << '"' << c.value << '"';

    // The table compares text in whole seconds; from here on the number itself must match, with no
    // tolerance.
    double expected = 0;
    // Fatal on failure, because the checks below build on the value written to expected.
    ASSERT_TRUE(toolkit::TryEncodeDate(2008, 1, 15, expected));
    EXPECT_EQ(expected, 39462);
    expected += toolkit::EncodeTime(10, 20, 30);
    // With a Japanese zone the result must equal the plain local date and time to the last bit, so
    // going to UTC and back may leave no rounding behind.
    EXPECT_EQ(ParseMailDate("Tue, 15 Jan 2008 10:20:30 +0900"), expected);
    EXPECT_EQ(ParseMailDate("15 Jan 2008 10:20:30 JST"), expected);
    // Summed in the order day, time, then nine hours (9 / 24 = 0.375). Another order could round
    // differently and fail this exact comparison.
    EXPECT_EQ(ParseMailDate("15 Jan 2008 01:20:30 GMT"), 39462 + toolkit::EncodeTime(1, 20, 30) + 0.375);
}

// Neither an empty value nor a two-digit year depends on today's date.
TEST(MailDate, ReadingDoesNotFollowTheClock) {
    // With the clock in 2080 ExpandYear turns 29 into 2129, as its own test shows. A mail's 29
    // must still be 2029, so the parser cannot take its century from there.
    for (const double now : {36526.0, 54789.0, 55154.0, 65746.0, 2958465.0}) {  // 2000, 2050, 2051, 2080, 9999
        toolkit::ScopedClockOverride clock(now);
        EXPECT_EQ(Parsed(""), "") << now;
        EXPECT_EQ(Parsed("15 Jan 29 10:20:30 +0900"), "2029/01/15 10:20:30") << now;
        EXPECT_EQ(Parsed("15 Jan 75 10:20:30 +0900"), "1975/01/15 10:20:30") << now;
    }
}

// A zone must not push a date past the first or last representable day.
TEST(MailDate, ZoneStaysWithinTheRepresentableDays) {
    // 14:59:59 plus nine hours is the last second of the last day. One second more, or 23:00 at
    // -0100, which is midnight UTC, would land in the year 10000.
    EXPECT_EQ(Parsed("31 Dec 9999 14:59:59 GMT"), "9999/12/31 23:59:59");
    EXPECT_EQ(Parsed("31 Dec 9999 15:00:00 GMT"), "");
    EXPECT_EQ(Parsed("31 Dec 9999 23:00:00 -0100"), "");
    // Midnight in Japan on the first day is 15:00 UTC on the day before, which is already out of
    // range. Only the final Japan time has to be representable, not the step through UTC.
    EXPECT_EQ(ParseMailDate("1 Jan 0001 00:00:00 JST"), -693593);
    // Going back 48 hours and forward nine ends at 09:00 two days before the first day.
    EXPECT_EQ(Parsed("1 Jan 0001 00:00:00 +48:00"), "");
}

// Each cut of a value is read within its own bytes (the sanitizer watches).
TEST(MailDate, EveryCutValueReadsWithinItsBytes) {
    // Mixes a long day name, dashes, spaced colons, PM, a zone with an offset and an escaped
    // parenthesis, so that cuts fall inside each of these, also right after the backslash.
    const std::string full = "Tuesday, 15-Jan-08 10 : 20 : 30 PM GMT+09:30 (a \\) (b) c)";
    for (std::size_t size = 0; size <= full.size(); ++size) {
        const std::string cut = full.substr(0, size);
        // Allocated at exactly the cut's length, so reading even one byte too far leaves the
        // block. A std::string would hide that behind its terminating null.
        const std::unique_ptr<char[]> exact(new char[size]);  // no terminator to lean on
        std::copy(cut.begin(), cut.end(), exact.get());
        const double dt = ParseMailDate(std::string_view(exact.get(), size));
        // Some cuts are dates and others are not, so the rule is only that the result is 0 or a
        // date in range.
        EXPECT_TRUE(dt == 0 || toolkit::IsValidDateTime(dt)) << cut;
    }
}

// Pins the window in which two digits are read. In mid-June 2024 it runs from 1975 to 2074, but on
// 1 January 1999 from 1949 to 2048, so its edges are not at a fixed distance from the current
// year.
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

// The token is returned and the rest is left in the string passed in. Only the outer ends are
// trimmed, control characters included, and one separator is consumed: with two spaces after 15,
// the rest is " Jan" with its leading space. Without a separator the whole text is the token and
// the rest is empty.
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

// The sign turns round on the way to UTC: +0900 takes 540 minutes off and -0500 adds 300. One
// digit means hours, and -123 is 1:23, hence 83. An offset without a sign or with 60 minutes
// counts as 0 here, although ParseMailDate rejects a whole value ending in +0960.
TEST(ZoneToUtc, ReadsHoursAndMinutes) {
    const double base = 39462.5;
    struct Case {
        const char* zone;
        int minutes;  // added to reach UTC
    } cases[] = {
        {"JST", -540},   {"jSt", -540},   {"+0900", -540}, {"+09:00", -540},       {"-0500", 300}, {"-05:00", 300},
        {"+0530", -330}, {"-11:30", 690}, {"+5", -300},    {"-123", 83},           {" -0500 ", 300}, {"5", 0},
        {"", 0},         {"Z", 0},        {"GMT", 0},      {"+0900 (JST)", -540},  {"+ 0900", -540}, {"+-5", 0},
        {"+:3", 0},      {"EST", 300},    {"pdt", 420},    {"GMT-0500", 300},      {"+0960", 0},     {"CET", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZoneToUtc(c.zone, base), base + c.minutes / 1440.0) << '"' << c.zone << '"';
    EXPECT_EQ(UtcToJst(base), base + 0.375);
}
