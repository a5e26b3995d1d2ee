#include "uni2sj.h"

#include <cstring>

namespace uni2sj {
namespace {

// Decodes one sequence; returns its length and the code point. A sequence cut
// short by the end of the text returns the rest of the text with valid = false.
struct Sequence {
    std::size_t length;
    uint32_t codePoint;
    bool valid;
};

inline uint32_t Low6(unsigned char c) { return c & 0x3Fu; }

inline Sequence ReadSequence(const unsigned char* p, std::size_t n) {
    const unsigned b0 = p[0];
    if (b0 < 0x80) return {1, b0, true};
    if (n == 1) return {1, 0, false};
    if ((b0 & 0xE0) == 0xC0) return {2, ((b0 & 0x1Fu) << 6) | Low6(p[1]), true};
    if (n == 2) return {2, 0, false};
    if ((b0 & 0xF0) == 0xE0) return {3, ((b0 & 0x0Fu) << 12) | (Low6(p[1]) << 6) | Low6(p[2]), true};
    if (n == 3) return {3, 0, false};
    if ((b0 & 0xF8) == 0xF0)
        return {4, ((b0 & 0x07u) << 18) | (Low6(p[1]) << 12) | (Low6(p[2]) << 6) | Low6(p[3]), true};
    if (n == 4) return {4, 0, false};
    if ((b0 & 0xFC) == 0xF8)
        return {5,
                ((b0 & 0x03u) << 24) | (Low6(p[1]) << 18) | (Low6(p[2]) << 12) | (Low6(p[3]) << 6) |
                    Low6(p[4]),
                true};
    if (n == 5) return {5, 0, false};
    return {6,
            ((b0 & 0x01u) << 30) | (Low6(p[1]) << 24) | (Low6(p[2]) << 18) | (Low6(p[3]) << 12) |
                (Low6(p[4]) << 6) | Low6(p[5]),
            true};
}

// Writes the Shift_JIS form of the sequence at p, or the sequence itself when
// it has none; never more bytes than the sequence has. Returns the new end.
inline unsigned char* WriteSequence(const unsigned char* p, const Sequence& s, unsigned char* o) {
    const uint16_t r = s.valid ? UnicodeToSjis(s.codePoint) : 0;
    if (r == 0) {
        for (std::size_t k = 0; k < s.length; ++k) *o++ = p[k];
    } else if (r <= 0xFF) {
        *o++ = static_cast<unsigned char>(r);
    } else {
        *o++ = static_cast<unsigned char>(r >> 8);
        *o++ = static_cast<unsigned char>(r & 0xFF);
    }
    return o;
}

}  // namespace

Utf8CharResult Utf8CharToSjis(std::string_view text) {
    Utf8CharResult result{0, {}};
    if (text.empty()) return result;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const Sequence s = ReadSequence(p, text.size());
    result.consumed = s.length;
    unsigned char bytes[6];
    const unsigned char* end = WriteSequence(p, s, bytes);
    result.bytes.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(end - bytes));
    return result;
}

void AppendUtf8ToSjis(std::string_view text, std::string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // The result is never longer than the text: write in place, then cut.
    const std::size_t start = out.size();
    out.resize(start + n);
    auto* const first = reinterpret_cast<unsigned char*>(out.data() + start);
    unsigned char* o = first;
    std::size_t i = 0;
    while (i < n) {
        // ASCII runs are the common case between Japanese characters.
        while (i < n && p[i] < 0x80) *o++ = p[i++];
        if (i == n) break;
        const Sequence s = ReadSequence(p + i, n - i);
        o = WriteSequence(p + i, s, o);
        i += s.length;
    }
    out.resize(start + static_cast<std::size_t>(o - first));
}

std::string Utf8ToSjis(std::string_view text) {
    std::string out;
    AppendUtf8ToSjis(text, out);
    return out;
}

}  // namespace uni2sj

#include "carried_chars.h"

namespace uni2sj {

void AppendCodePoint(char32_t c, std::string& out) {
    const uint16_t code = c == 0 ? 0 : UnicodeToSjis(c);
    if (c == 0) {
        out.push_back('\0');
    } else if (code != 0 && code <= 0xFF) {
        out.push_back(static_cast<char>(code));
    } else if (code != 0) {
        out.push_back(static_cast<char>(code >> 8));
        out.push_back(static_cast<char>(code & 0xFF));
    } else {
        carried::AppendPair(carried::Carriable(c) ? c : char32_t{0xFFFD}, out);
    }
}

namespace {

// The length of the UTF-8 sequence at p (at most n bytes) and its code point;
// a sequence that is not well formed gives length 1.. of its maximal bad part
// and U+FFFD, as the Unicode standard recommends.
inline std::size_t ReadStrict(const unsigned char* p, std::size_t n, char32_t& c) {
    const unsigned b0 = p[0];
    c = 0xFFFD;
    std::size_t need;
    char32_t value;
    unsigned low = 0x80, high = 0xBF;  // the range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        value = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        value = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        value = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 1;
    }
    std::size_t i = 1;
    for (; i <= need; ++i) {
        if (i >= n) return i;
        const unsigned b = p[i];
        if (i == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return i;
        value = (value << 6) | (b & 0x3F);
    }
    c = value;
    return i;
}

// ReadStrict's length when it read a character, 0 when it read a bad
// sequence (U+FFFD itself is three bytes long and starts with 0xEF).
inline std::size_t WellFormed(const unsigned char* p, std::size_t length, char32_t c) {
    return c == 0xFFFD && (length != 3 || p[0] != 0xEF) ? 0 : length;
}

// Appends the Shift_JIS of a code point the table holds, as AppendCodePoint
// does, without its other cases: the common path of Japanese text.
inline bool AppendMapped(char32_t c, std::string& out) {
    const uint16_t code = UnicodeToSjis(c);
    if (code == 0) return false;
    if (code <= 0xFF) {
        out.push_back(static_cast<char>(code));
    } else {
        const char two[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        out.append(two, 2);
    }
    return true;
}

// The loop of both conversions; with strict, the first bad sequence stops it
// and false comes back.
template <bool strict>
bool ConvertUtf8(std::string_view utf8, std::string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t run = i;
        while (run < n && p[run] < 0x80) ++run;
        if (run > i) {
            out.append(utf8.data() + i, run - i);
            i = run;
            if (i == n) break;
        }
        char32_t c;
        const std::size_t length = ReadStrict(p + i, n - i, c);
        if (strict && WellFormed(p + i, length, c) == 0) return false;
        i += length;
        if (!AppendMapped(c, out)) AppendCodePoint(c, out);
    }
    return true;
}

}  // namespace

void AppendUtf8Lossless(std::string_view utf8, std::string& out) { ConvertUtf8<false>(utf8, out); }

bool AppendWellFormedUtf8(std::string_view utf8, std::string& out) {
    const std::size_t start = out.size();
    if (ConvertUtf8<true>(utf8, out)) return true;
    out.resize(start);
    return false;
}

std::string Utf8Lossless(std::string_view utf8) {
    std::string out;
    AppendUtf8Lossless(utf8, out);
    return out;
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + i;
    if (p[0] < 0x80) return 1;
    char32_t c;
    const std::size_t length = ReadStrict(p, text.size() - i, c);
    return WellFormed(p, length, c);
}

bool IsWellFormedUtf8(std::string_view utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    const auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    for (std::size_t i = 0; i < n;) {
        // Runs of ASCII eight bytes at a time, and the three-byte characters
        // of Japanese text, whose leads need no range of their own, inline.
        if (n - i >= 8) {
            std::uint64_t eight;
            std::memcpy(&eight, p + i, 8);
            if ((eight & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned b = p[i];
        if (b < 0x80) {
            ++i;
        } else if (b >= 0xE1 && b <= 0xEF && b != 0xED && n - i >= 3 && continuation(p[i + 1]) &&
                   continuation(p[i + 2])) {
            i += 3;
        } else {
            const std::size_t length = Utf8SequenceLength(utf8, i);
            if (length == 0) return false;
            i += length;
        }
    }
    return true;
}


}  // namespace uni2sj
