#include "mail_date.h"

#include <climits>
#include <utility>

#include "ascii_case.h"
#include "clock.h"
#include "date_time.h"

namespace {

constexpr std::string_view kMonthNames = "jan feb mar apr may jun jul aug sep oct nov dec";

std::string_view Trim(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
    return text;
}

// Splits an optional sign off; false unless the rest is one or more digits.
bool SplitDecimal(std::string_view token, bool& negative, std::string_view& digits) {
    negative = false;
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    if (token.empty()) return false;
    for (char c : token)
        if (c < '0' || c > '9') return false;
    digits = token;
    return true;
}

// A header field number as an unsigned 16-bit value.
unsigned ReadField(std::string_view token) {
    bool negative = false;
    std::string_view digits;
    if (!SplitDecimal(token, negative, digits)) return 0;
    unsigned value = 0;
    for (char c : digits) value = (value * 10 + static_cast<unsigned>(c - '0')) & 0xFFFFu;
    return negative ? (0x10000u - value) & 0xFFFFu : value;
}

int ReadZoneHours(std::string_view token) {
    bool negative = false;
    std::string_view digits;
    if (!SplitDecimal(token, negative, digits)) return 0;
    constexpr long long kCap = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > kCap) value = kCap;
    }
    if (negative) return static_cast<int>(-value);
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

}  // namespace

std::string SplitToken(std::string& text, char separator) {
    const std::string_view trimmed = Trim(text);
    std::string token;
    const std::size_t at = trimmed.find(separator);
    if (at == std::string_view::npos) {
        token.assign(trimmed);
        text.clear();
    } else {
        token.assign(trimmed.substr(0, at));
        std::string rest(trimmed.substr(at + 1));  // trimmed still points into text
        text = std::move(rest);
    }
    return token;
}

int ExpandYear(int twoDigitYear) {
    const int current = toolkit::CurrentYear();
    const int r = current % 100;
    const int base = current - r;
    if (r - twoDigitYear > 50) return base + twoDigitYear + 100;
    if (twoDigitYear - r > 50) return base + twoDigitYear - 100;
    return base + twoDigitYear;
}

double ZoneToUtc(std::string_view zone, double dateTime) {
    if (toolkit::EqualsIgnoringAsciiCase(zone, "JST")) return dateTime - 0.375;
    zone = Trim(zone);
    const int sign = !zone.empty() && zone.front() == '-' ? 1 : -1;
    if (!zone.empty()) zone.remove_prefix(1);
    zone = Trim(zone);
    std::string_view hours = zone;
    const std::size_t colon = zone.find(':');
    if (colon != std::string_view::npos)
        hours = zone.substr(0, colon);
    else if (zone.size() == 4)
        hours = zone.substr(0, 2);
    return dateTime + sign * static_cast<double>(ReadZoneHours(hours)) / 24.0;
}

double UtcToJst(double dateTime) { return dateTime + 0.375; }

double ParseMailDate(std::string_view value) {
    std::string text(Trim(value));
    // "Tue, " goes whatever the byte after the comma is.
    if (text.size() > 5 && text[3] == ',') text.erase(0, 5);

    unsigned day = ReadField(SplitToken(text, ' '));
    if (day < 1 || day > 31) day = 1;

    const std::string monthName = toolkit::AsciiLowered(SplitToken(text, ' '));
    const std::size_t found = monthName.empty() ? std::string_view::npos : kMonthNames.find(monthName);
    const int position = found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
    int month = (position - 1) / 4 + 1;  // a name not in the list is January
    if (month < 1 || month > 12) month = 1;

    int year = static_cast<int>(ReadField(SplitToken(text, ' ')));
    if (year < 100) year = ExpandYear(year);

    unsigned hour = ReadField(SplitToken(text, ':'));
    if (hour > 23) hour = 0;
    unsigned minute = ReadField(SplitToken(text, ':'));
    if (minute > 59) minute = 0;
    unsigned second = ReadField(SplitToken(text, ' '));
    if (second > 59) second = 0;

    const std::string_view zone = Trim(text);

    double result = 0.0;
    if (!toolkit::TryEncodeDate(year, month, static_cast<int>(day), result)) return 0.0;
    result += toolkit::EncodeTime(static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second));

    if (zone == "JST" || zone == "+0900") {
        // already Japan time
    } else if (zone == "GMT") {
        result = UtcToJst(result);
    } else {
        result = UtcToJst(ZoneToUtc(zone, result));
    }
    // A zone can push the first or last representable day over the edge.
    return toolkit::IsValidDateTime(result) ? result : 0.0;
}
