#include "mail_date.h"

#include <cstddef>
#include <utility>

#include "ascii_case.h"
#include "clock.h"
#include "date_time.h"

namespace {

constexpr int kJstMinutes = 9 * 60;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);
    return text;
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

struct Number {
    int value = 0;  // held at kNumberCap once past it: no field is that long
    int digits = 0;
};

constexpr int kNumberCap = 1000000;

// The value's parts one by one, with the white space and comments between
// them skipped. Views only: a million mails are read at start-up.
class DateReader {
public:
    explicit DateReader(std::string_view text) : text_(text) {}

    // An unclosed comment runs to the end; "\)" inside one is no close.
    void SkipCfws() {
        while (at_ < text_.size()) {
            if (IsBlank(text_[at_])) {
                ++at_;
                continue;
            }
            if (text_[at_] != '(') return;
            int depth = 0;
            while (at_ < text_.size()) {
                const char c = text_[at_++];
                if (c == '\\') {
                    if (at_ < text_.size()) ++at_;
                } else if (c == '(') {
                    ++depth;
                } else if (c == ')' && --depth == 0) {
                    break;
                }
            }
        }
    }

    bool ReadNumber(Number& number) {
        SkipCfws();
        if (at_ >= text_.size() || !IsDigit(text_[at_])) return false;
        number = Number();
        while (at_ < text_.size() && IsDigit(text_[at_])) {
            const int digit = text_[at_++] - '0';
            number.value = number.value >= kNumberCap / 10 ? kNumberCap : number.value * 10 + digit;
            if (number.digits < kNumberCap) ++number.digits;
        }
        return true;
    }

    bool ReadWord(std::string_view& word) {
        SkipCfws();
        const std::size_t start = at_;
        while (at_ < text_.size() && IsLetter(text_[at_])) ++at_;
        word = text_.substr(start, at_ - start);
        return !word.empty();
    }

    bool Skip(char c) {
        SkipCfws();
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }

    bool NextIsDigit() {
        SkipCfws();
        return at_ < text_.size() && IsDigit(text_[at_]);
    }
    // The very next byte, nothing skipped: "GMT+0900".
    bool NextIsSign() const { return at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-'); }

    std::size_t Mark() const { return at_; }
    void Back(std::size_t mark) { at_ = mark; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Full names; three letters or more of one name it: "Jan", "Sept", "Tuesday".
int NameIndex(std::string_view word, const std::string_view* names, int count) {
    if (word.size() < 3) return -1;
    for (int i = 0; i < count; ++i)
        if (toolkit::StartsWithIgnoringAsciiCase(names[i], word)) return i;
    return -1;
}

constexpr std::string_view kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                        "july",    "august",   "september", "october", "november", "december"};
constexpr std::string_view kDays[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

int MonthOf(std::string_view word) { return NameIndex(word, kMonths, 12) + 1; }
bool IsDayName(std::string_view word) { return NameIndex(word, kDays, 7) >= 0; }

// Minutes east of UTC; names not known, military letters among them, are UTC.
int NamedZoneMinutes(std::string_view name) {
    struct Zone {
        std::string_view name;
        int minutes;
    };
    static constexpr Zone kZones[] = {{"JST", 9 * 60},  {"EST", -5 * 60}, {"EDT", -4 * 60}, {"CST", -6 * 60},
                                      {"CDT", -5 * 60}, {"MST", -7 * 60}, {"MDT", -6 * 60}, {"PST", -8 * 60},
                                      {"PDT", -7 * 60}};
    for (const Zone& zone : kZones)
        if (toolkit::EqualsIgnoringAsciiCase(name, zone.name)) return zone.minutes;
    return 0;
}

// After the sign: "hhmm", "hmm", "hh", "h", "hh:mm" (white space may follow
// the sign). False when malformed.
bool ReadZoneNumber(DateReader& reader, bool negative, int& minutes) {
    Number n;
    if (!reader.ReadNumber(n)) return false;
    int hours = 0;
    int rest = 0;
    if (n.digits <= 2) {
        hours = n.value;
        if (reader.Skip(':')) {
            Number m;
            if (!reader.ReadNumber(m) || m.digits != 2) return false;
            rest = m.value;
        }
    } else if (n.digits <= 4) {
        hours = n.value / 100;
        rest = n.value % 100;
    } else {
        return false;
    }
    if (rest > 59) return false;
    minutes = (negative ? -1 : 1) * (hours * 60 + rest);
    return true;
}

// False for a malformed numeric zone; no zone at all is UTC.
bool ReadZone(DateReader& reader, int& minutes) {
    minutes = 0;
    if (reader.Skip('+')) return ReadZoneNumber(reader, false, minutes);
    if (reader.Skip('-')) return ReadZoneNumber(reader, true, minutes);
    std::string_view name;
    if (!reader.ReadWord(name)) return true;
    const bool universal = toolkit::EqualsIgnoringAsciiCase(name, "GMT") ||
                           toolkit::EqualsIgnoringAsciiCase(name, "UT") || toolkit::EqualsIgnoringAsciiCase(name, "UTC");
    if (universal && reader.NextIsSign()) return ReadZone(reader, minutes);
    minutes = NamedZoneMinutes(name);
    return true;
}

// Two digits (one is read alike): 00-49 are 2000-2049, 50-99 are 1950-1999;
// three digits add 1900; four or more are the year itself.
int YearOf(const Number& n) {
    if (n.digits <= 2) return n.value < 50 ? 2000 + n.value : 1900 + n.value;
    if (n.digits == 3) return 1900 + n.value;
    return n.value;
}

bool ReadTwoDigits(DateReader& reader, int& value) {
    Number n;
    if (!reader.ReadNumber(n) || n.digits > 2) return false;
    value = n.value;
    return true;
}

// "hh:mm[:ss]" and an optional AM or PM. False when broken or impossible.
bool ReadTime(DateReader& reader, int& hour, int& minute, int& second) {
    if (!ReadTwoDigits(reader, hour) || !reader.Skip(':') || !ReadTwoDigits(reader, minute)) return false;
    second = 0;
    if (reader.Skip(':') && !ReadTwoDigits(reader, second)) return false;
    const std::size_t mark = reader.Mark();
    std::string_view word;
    if (reader.ReadWord(word)) {
        const bool am = toolkit::EqualsIgnoringAsciiCase(word, "AM");
        const bool pm = toolkit::EqualsIgnoringAsciiCase(word, "PM");
        if (am || pm) {
            if (hour < 1 || hour > 12) return false;
            hour = hour % 12 + (pm ? 12 : 0);
        } else {
            reader.Back(mark);  // the zone
        }
    }
    if (second == 60) second = 59;  // a leap second stays in its minute
    return hour <= 23 && minute <= 59 && second <= 59;
}

// Day, month and year, in either order of day and month.
bool ReadDate(DateReader& reader, int& year, int& month, int& day) {
    std::string_view word;
    month = 0;
    if (reader.ReadWord(word)) {
        month = MonthOf(word);
        if (month == 0) {
            // A day name; one of another language counts when its comma follows.
            const bool comma = reader.Skip(',');
            if (!comma && !IsDayName(word)) return false;
            if (reader.ReadWord(word) && (month = MonthOf(word)) == 0) return false;
        }
    }
    Number n;
    if (month != 0) {  // "Jan 15 2008", "Jan 15, 2008"
        if (!ReadTwoDigits(reader, day)) return false;
        reader.Skip(',');
    } else {
        if (!ReadTwoDigits(reader, day)) return false;
        const bool dashed = reader.Skip('-');  // "15-Jan-2008"
        if (!reader.ReadWord(word) || (month = MonthOf(word)) == 0) return false;
        if (dashed && !reader.Skip('-')) return false;
    }
    if (!reader.ReadNumber(n)) return false;
    year = YearOf(n);
    reader.Skip(',');  // "Jan 15, 2008, 3:04 PM"
    return true;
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
    DateReader reader(zone);
    int minutes = 0;
    if (!ReadZone(reader, minutes) || minutes == 0) return dateTime;
    return dateTime - minutes / 1440.0;
}

double UtcToJst(double dateTime) { return dateTime + 0.375; }

double ParseMailDate(std::string_view value) {
    DateReader reader(value);
    int year = 0, month = 0, day = 0;
    if (!ReadDate(reader, year, month, day)) return 0.0;
    int hour = 0, minute = 0, second = 0;
    if (reader.NextIsDigit() && !ReadTime(reader, hour, minute, second)) return 0.0;
    int zoneMinutes = 0;
    if (!ReadZone(reader, zoneMinutes)) return 0.0;

    double result = 0.0;
    if (!toolkit::TryEncodeDate(year, month, day, result)) return 0.0;
    result += toolkit::EncodeTime(hour, minute, second);
    // Japan time needs no sum: a value read from it stays exact.
    if (zoneMinutes != kJstMinutes) result += (kJstMinutes - zoneMinutes) / 1440.0;
    // A zone can push the first or last representable day over the edge.
    return toolkit::IsValidDateTime(result) ? result : 0.0;
}
