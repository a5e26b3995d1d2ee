// UTF-8 to Shift_JIS through a paged, compiled-in inverse of code page 932.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace uni2sj {

// One page of the table: the code points high*256+first .. high*256+first+count-1.
// Entry 0: no mapping; 0x01-0xFF: one byte; otherwise lead byte * 256 + trail byte.
struct SjisPage {
    uint8_t high;
    uint8_t first;
    uint16_t count;
    uint16_t offset;  // index of the page's first entry in SjisPageEntries
};

inline constexpr std::size_t kSjisPageCount = 107;
inline constexpr std::size_t kSjisEntryCount = 23835;

extern const SjisPage SjisPageTable[kSjisPageCount];
extern const uint16_t SjisPageEntries[kSjisEntryCount];
// High byte -> index into SjisPageTable, 255 where the high byte has no page.
extern const uint8_t SjisPageIndex[256];

// 0: not found; 0x0001-0x00FF: one byte; otherwise a double-byte code.
inline uint16_t UnicodeToSjis(uint32_t codePoint) {
    if (codePoint > 0xFFFF) return 0;
    if (codePoint < 0x80) return static_cast<uint16_t>(codePoint);
    const uint8_t page = SjisPageIndex[codePoint >> 8];
    if (page == 255) return 0;
    const SjisPage& p = SjisPageTable[page];
    const unsigned low = codePoint & 0xFF;
    if (low < p.first || low - p.first >= p.count) return 0;
    return SjisPageEntries[p.offset + (low - p.first)];
}

struct Utf8CharResult {
    std::size_t consumed;
    std::string bytes;
};

// Converts the first UTF-8 sequence of a non-empty text. Empty text consumes nothing.
Utf8CharResult Utf8CharToSjis(std::string_view text);

std::string Utf8ToSjis(std::string_view text);
void AppendUtf8ToSjis(std::string_view text, std::string& out);

// Appends c in Shift_JIS losing nothing: the code page's own form, else the
// pair that carries it (carried_chars.h); a code point that is no character
// becomes U+FFFD.
void AppendCodePoint(char32_t c, std::string& out);
// UTF-8 to Shift_JIS losing nothing, read strictly: every sequence that is not
// UTF-8 (a stray byte, an overlong form, a surrogate) becomes U+FFFD.
void AppendUtf8Lossless(std::string_view utf8, std::string& out);
std::string Utf8Lossless(std::string_view utf8);
// The same when every sequence is well-formed; else false, and out as it was.
bool AppendWellFormedUtf8(std::string_view utf8, std::string& out);
// The length of the well-formed UTF-8 sequence at text[i] (i < size), 0 for a
// bad one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);
// Whether every sequence is UTF-8 as AppendUtf8Lossless reads it strictly.
bool IsWellFormedUtf8(std::string_view utf8);

}  // namespace uni2sj
