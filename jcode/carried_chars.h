// Characters that code page 932 lacks (emoji, accented Latin letters, Hangul,
// simplified Chinese, ...) travel inside Shift_JIS text as two characters of
// the code page's user-defined area, so that the table, the wrapping, the
// search and print.ini keep working on Shift_JIS bytes:
//   code point c  ->  UDA(c / 1880) UDA(c % 1880)
// where UDA(i) is the i-th user-defined character (0xF040 + ..., 188 a lead
// byte). The first lies under lead bytes 0xF0-0xF2, the second anywhere in the
// area (0xF0-0xF9), four bytes in all. The Japanese carriers' emoji live under
// 0xF3-0xF9, so a real user-defined character from a mail is seldom read as the
// start of a pair; one that is not followed by a second stays itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "uni2sj.h"

namespace carried {

inline constexpr unsigned kAreaSize = 1880;      // 10 lead bytes x 188 trail bytes
inline constexpr unsigned kFirstLeads = 3;       // 0xF0-0xF2 may start a pair
inline constexpr char32_t kLargest = 3 * 188 * kAreaSize - 1;  // U+102DDF: all but the last private plane

// The index (0..1879) of a user-defined character, or -1.
inline int AreaIndex(unsigned char lead, unsigned char trail) {
    if (lead < 0xF0 || lead > 0xF9) return -1;
    int t;
    if (trail >= 0x40 && trail <= 0x7E)
        t = trail - 0x40;
    else if (trail >= 0x80 && trail <= 0xFC)
        t = trail - 0x41;
    else
        return -1;
    return (lead - 0xF0) * 188 + t;
}

inline void AppendAreaChar(unsigned index, std::string& out) {
    const unsigned t = index % 188;
    out.push_back(static_cast<char>(0xF0 + index / 188));
    out.push_back(static_cast<char>(t < 63 ? 0x40 + t : 0x41 + t));
}

// Whether c can travel as a pair: a Unicode scalar value up to kLargest.
inline bool Carriable(char32_t c) { return c <= kLargest && !(c >= 0xD800 && c <= 0xDFFF); }

// Appends the pair for c; c must be Carriable.
inline void AppendPair(char32_t c, std::string& out) {
    AppendAreaChar(static_cast<unsigned>(c / kAreaSize), out);
    AppendAreaChar(static_cast<unsigned>(c % kAreaSize), out);
}

// The code point of the pair at text[pos], or 0 when no pair starts there.
inline char32_t PairAt(std::string_view text, std::size_t pos) {
    if (text.size() - pos < 4 || pos > text.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data() + pos);
    if (p[0] < 0xF0 || p[0] >= 0xF0 + kFirstLeads) return 0;
    const int high = AreaIndex(p[0], p[1]);
    const int low = AreaIndex(p[2], p[3]);
    if (high < 0 || low < 0) return 0;
    const char32_t c = static_cast<char32_t>(high) * kAreaSize + static_cast<char32_t>(low);
    // A pair that stands for a surrogate or for a character the code page has
    // is no pair of ours: two user-defined characters.
    return Carriable(c) && uni2sj::UnicodeToSjis(c) == 0 ? c : 0;
}

}  // namespace carried
