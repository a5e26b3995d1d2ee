/*
 * Checks toolkit's date serials: doubles that count days from 1899-12-30, with the time of day as
 * a fraction counted forward from midnight. Encoding and decoding are held against known days,
 * then against each other over the whole range from year 1 to 9999. The formatter and the clock
 * are tested with serials built by the same encoders. Small helpers gather several output fields
 * into one value, so that a table row needs a single comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <string>

#include "clock.h"
#include "date_time.h"

namespace {

struct Ymd {
    int year, month, day;
};

Ymd DecodedDate(double dt) {
    Ymd d{};
    toolkit::DecodeDate(dt, d.year, d.month, d.day);
    return d;
}

// Puts date and time into one string; nn is the minute, since mm is the month.
std::string Full(double dt) { return toolkit::FormatDateTime("yyyy/mm/dd hh:nn:ss", dt); }

}  // namespace

// Serial 0 is 1899-12-30, which makes 1900-01-01 day 2. The serials 60 and 61 stand for 28
// February and 1 March 1900, as that year has no 29 February.
TEST(DateTime, EncodeAndDecodeKnownDays) {
    struct Case {
        int year, month, day;
        double serial;
    } cases[] = {
        {1899, 12, 30, 0},     {1899, 12, 29, -1},   {1900, 1, 1, 2},         {1900, 2, 28, 60},
        {1900, 3, 1, 61},      {1970, 1, 1, 25569},  {2000, 2, 29, 36585},    {2008, 1, 15, 39462},
        {2024, 12, 31, 45657}, {1, 1, 1, -693593},   {9999, 12, 31, 2958465},
    };
    for (const auto& c : cases) {
        // No row has this serial, so the row expecting 0 also proves that the output was written.
        double serial = 12345;
        ASSERT_TRUE(toolkit::TryEncodeDate(c.year, c.month, c.day, serial)) << c.year << '-' << c.month << '-' << c.day;
        EXPECT_EQ(serial, c.serial) << c.year << '-' << c.month << '-' << c.day;
        const Ymd d = DecodedDate(c.serial);
        // Packs a date into one number: 2024-12-31 becomes 20241231.
        EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, c.year * 10000 + c.month * 100 + c.day) << c.serial;
    }
}

// 1900 and 2100 divide by 100 but not by 400, so they have no 29 February, while 2000 has one.
// Years 0 and 10000 lie just outside the range.
TEST(DateTime, InvalidDatesAreRejected) {
    struct Case {
        int year, month, day;
    } cases[] = {
        {1900, 2, 29}, {2007, 2, 29}, {2100, 2, 29}, {2008, 2, 30}, {2008, 4, 31}, {2008, 1, 32}, {2008, 1, 0},
        {2008, 0, 1},  {2008, 13, 1}, {0, 1, 1},     {-1, 1, 1},    {10000, 1, 1}, {65535, 1, 1},
    };
    for (const auto& c : cases) {
        double serial = 7;
        EXPECT_FALSE(toolkit::IsValidDate(c.year, c.month, c.day)) << c.year << '-' << c.month << '-' << c.day;
        EXPECT_FALSE(toolkit::TryEncodeDate(c.year, c.month, c.day, serial));
        // A refused date must leave the caller's variable as it was.
        EXPECT_EQ(serial, 7);
    }
    EXPECT_TRUE(toolkit::IsValidDate(2000, 2, 29));
    EXPECT_TRUE(toolkit::IsValidDate(2008, 2, 29));
}

// Every representable day decodes to the day after its predecessor and encodes back.
TEST(DateTime, EveryDayRoundTrips) {
    // An invented day before 0001-01-01, so that the first serial passes as a change of year
    // without a special case.
    Ymd previous{0, 12, 31};
    for (int serial = -693593; serial <= 2958465; ++serial) {
        const Ymd d = DecodedDate(serial);
        const bool nextDay = d.year == previous.year && d.month == previous.month && d.day == previous.day + 1;
        const bool nextMonth = d.year == previous.year && d.month == previous.month + 1 && d.day == 1;
        const bool nextYear = d.year == previous.year + 1 && d.month == 1 && d.day == 1 && previous.month == 12;
        ASSERT_TRUE(nextDay || nextMonth || nextYear) << serial;
        double back = 0;
        ASSERT_TRUE(toolkit::TryEncodeDate(d.year, d.month, d.day, back)) << serial;
        ASSERT_EQ(back, serial);
        previous = d;
    }
    EXPECT_EQ(previous.year * 10000 + previous.month * 100 + previous.day, 99991231);
}

// Times round to the nearest millisecond and then show whole seconds: 59.9996 s becomes 60.000 and
// carries to 00:01:00, while 59.9994 s becomes 59.999 and shows 59. Below 0 the day is the next
// lower whole number: -1.25 is day -2 plus 0.75, so 1899-12-28 at 18:00.
TEST(DateTime, TimeOfDayRoundsToMilliseconds) {
    struct Case {
        double dt;
        const char* text;
    } cases[] = {
        {39462 + toolkit::EncodeTime(10, 20, 30), "2008/01/15 10:20:30"},
        {39462 + toolkit::EncodeTime(23, 59, 59), "2008/01/15 23:59:59"},
        {39462 + toolkit::EncodeTime(0, 0, 1), "2008/01/15 00:00:01"},
        {39462.5, "2008/01/15 12:00:00"},
        {39462 + 86399.9996 / 86400, "2008/01/16 00:00:00"},
        {39462 + 59.9996 / 86400, "2008/01/15 00:01:00"},
        {39462 + 59.9994 / 86400, "2008/01/15 00:00:59"},
        // Before day 0 the scale runs on: date plus time decodes back.
        {-0.5, "1899/12/29 12:00:00"},
        {-1.25, "1899/12/28 18:00:00"},
        {-693593 + 0.5, "0001/01/01 12:00:00"},
        {-18260 + toolkit::EncodeTime(10, 0, 0), "1850/01/01 10:00:00"},
        {2958465 + toolkit::EncodeTime(23, 59, 59), "9999/12/31 23:59:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(Full(c.dt), c.text) << c.dt;

    for (int h : {0, 9, 10, 23})
        for (int m : {0, 20, 59})
            for (int s : {0, 30, 59}) {
                int hour = -1, minute = -1, second = -1;
                // Adding 45000 costs the fraction some of its low bits, so the exact second comes
                // back only by rounding.
                toolkit::DecodeTime(45000 + toolkit::EncodeTime(h, m, s), hour, minute, second);
                EXPECT_EQ(hour * 3600 + minute * 60 + second, h * 3600 + m * 60 + s);
            }
    EXPECT_DOUBLE_EQ(toolkit::EncodeTime(9, 0, 0), 0.375);
}

// 2958465.999999997 is about 0.26 ms short of midnight and would round up into year 10000.
// -693593.999999997 belongs to day -693594, although cutting off its fraction would give the valid
// first day.
TEST(DateTime, OutsideTheRangeDecodesToZeros) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double dt : {nan, inf, -inf, 2958466.0, 2958465.999999997, -693594.0, -693593.999999997, 1e300, -1e300,
                      std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()}) {
        EXPECT_FALSE(toolkit::IsValidDateTime(dt)) << dt;
        int a = 1, b = 1, c = 1;
        toolkit::DecodeDate(dt, a, b, c);
        // The OR is 0 only if all three are 0; they start at 1 to show that they were overwritten.
        EXPECT_EQ(a | b | c, 0) << dt;
        a = b = c = 1;
        toolkit::DecodeTime(dt, a, b, c);
        EXPECT_EQ(a | b | c, 0) << dt;
        EXPECT_EQ(Full(dt), "0000/00/00 00:00:00") << dt;
    }
    for (double dt : {0.0, -693593.0, -693592.01, 2958465.0, 2958465.99})
        EXPECT_TRUE(toolkit::IsValidDateTime(dt)) << dt;
}

// Single letters, upper case and other bytes are copied as they stand. In yyyyy the first four
// letters make the year and the fifth stays, giving 2008y.
TEST(DateTime, FormatTokensAndLiterals) {
    const double dt = 39462 + toolkit::EncodeTime(10, 20, 30);
    struct Case {
        const char* format;
        double dt;
        const char* text;
    } cases[] = {
        {"yy/mm/dd", 0, "99/12/30"},
        {"yy/mm/dd", dt, "08/01/15"},
        {"yyyy/mm/dd hh:nn:ss", 0, "1899/12/30 00:00:00"},
        {"yyyy/mm/dd hh:nn:ss", -693593, "0001/01/01 00:00:00"},
        {"yy/mm/dd", 36526, "00/01/01"},
        {"", dt, ""},
        {"[dd.mm.yyyyy] y m d h n s x\x82\xa0", dt, "[15.01.2008y] y m d h n s x\x82\xa0"},
        {"YYYY MM", dt, "YYYY MM"},
        {"ssnnhh", dt, "302010"},
    };
    for (const auto& c : cases) EXPECT_EQ(toolkit::FormatDateTime(c.format, c.dt), c.text) << c.format;
}

TEST(Clock, OverrideFixesNowAndNests) {
    const double first = 45458 + toolkit::EncodeTime(12, 0, 0);  // 2024-06-15
    {
        toolkit::ScopedClockOverride clock(first);
        EXPECT_EQ(toolkit::Now(), first);
        EXPECT_EQ(toolkit::CurrentYear(), 2024);
        {
            toolkit::ScopedClockOverride inner(36526);  // 2000-01-01
            EXPECT_EQ(toolkit::CurrentYear(), 2000);
            // Not a number decodes to zeros, hence year 0. The block destroys this override before
            // inner, so each puts back what it found.
            toolkit::ScopedClockOverride outOfRange(std::numeric_limits<double>::quiet_NaN());
            EXPECT_EQ(toolkit::CurrentYear(), 0);
        }
        EXPECT_EQ(toolkit::Now(), first);
    }
    EXPECT_NE(toolkit::Now(), first);
}

// Now() lies between the local times read just before and just after it.
TEST(Clock, NowIsTheLocalWallClock) {
    // Builds the serial from the C library's local time, independently of Now(). A leap second may
    // give tm_sec 60, which is held at 59.
    const auto localSerial = [](std::time_t t) {
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &t);
#else
        localtime_r(&t, &local);
#endif
        double date = 0;
        EXPECT_TRUE(toolkit::TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date));
        return date + toolkit::EncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
    };
    const double before = localSerial(std::time(nullptr));
    const double now = toolkit::Now();
    // std::time drops the part of a second, so Now() may lie up to one second, 1/86400 of a day,
    // beyond it.
    const double after = localSerial(std::time(nullptr)) + 1.0 / 86400;
    EXPECT_GE(now, before - 1e-9);
    EXPECT_LE(now, after + 1e-9);
    int year = 0, month = 0, day = 0;
    toolkit::DecodeDate(now, year, month, day);
    EXPECT_EQ(toolkit::CurrentYear(), year);
}
