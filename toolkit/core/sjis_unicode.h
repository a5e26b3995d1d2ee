// Shift_JIS (code page 932) to and from Unicode: the one place where the
// program's text becomes Unicode. Bytes that are not CP932 become U+FFFD;
// characters the code page lacks travel as pairs of its user-defined
// characters (carried_chars.h) and come back as themselves.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace toolkit {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// The lead bytes of code page 932's double-byte characters.
inline constexpr bool IsSjisLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The bytes of the character at pos (pos < text.size()): 1, 2, or 4 for a
// character the code page lacks, carried as a pair (carried_chars.h), which
// must never be split.
std::size_t SjisCharLength(std::string_view text, std::size_t pos);

// Decodes the character at pos and moves pos past it. pos must be < text.size().
char32_t DecodeSjisChar(std::string_view text, std::size_t& pos);

std::string SjisToUtf8(std::string_view sjis);
// Appends one code point as UTF-8.
void AppendUtf8(char32_t codePoint, std::string& out);
void AppendSjisToUtf8(std::string_view sjis, std::string& out);
std::u16string SjisToUtf16(std::string_view sjis);
// The number of UTF-16 units the text converts to, and the conversion into
// room for exactly that many: for a large text, one buffer of the right size.
std::size_t Utf16LengthOfSjis(std::string_view sjis);
void SjisToUtf16Into(std::string_view sjis, char16_t* out);

// Appends the Shift_JIS form of one code point, a carried pair when the code
// page lacks it.
void AppendSjisChar(char32_t codePoint, std::string& out);
std::string Utf16ToSjis(std::u16string_view utf16);

}  // namespace toolkit

namespace toolkit {

// The program's own texts are written in UTF-8 in the source and held as
// Shift_JIS; this gives the Shift_JIS bytes of such a literal.
std::string SjisFromUtf8(std::string_view utf8);

}  // namespace toolkit
