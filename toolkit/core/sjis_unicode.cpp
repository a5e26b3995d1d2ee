#include "sjis_unicode.h"

#include <array>

#include "carried_chars.h"
#include "cp932_decode_table.h"
#include "uni2sj.h"

namespace toolkit {
namespace {

// Row and column of a byte pair in the double-byte table, 0xFF where the byte
// cannot lead or trail. Tables, because level-1 and level-2 kanji mix freely
// and a range test per byte would be a coin toss for the branch predictor.
constexpr unsigned char kNone = 0xFF;

constexpr std::array<unsigned char, 256> MakeLeadIndex() {
    std::array<unsigned char, 256> v{};
    for (int b = 0; b < 256; ++b)
        v[b] = b >= 0x81 && b <= 0x9F ? b - 0x81 : b >= 0xE0 && b <= 0xFC ? b - 0xE0 + 31 : kNone;
    return v;
}

constexpr std::array<unsigned char, 256> MakeTrailIndex() {
    std::array<unsigned char, 256> v{};
    for (int b = 0; b < 256; ++b)
        v[b] = b >= 0x40 && b <= 0x7E ? b - 0x40 : b >= 0x80 && b <= 0xFC ? b - 0x41 : kNone;
    return v;
}

constexpr std::array<unsigned char, 256> kLeadIndex = MakeLeadIndex(), kTrailIndex = MakeTrailIndex();

// Writes a code point as UTF-8; returns the new end.
inline char* WriteUtf8(char32_t c, char* o) {
    if (c >= 0x10000) {
        *o++ = static_cast<char>(0xF0 | (c >> 18));
        *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x80) {
        *o++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *o++ = static_cast<char>(0xC0 | (c >> 6));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *o++ = static_cast<char>(0xE0 | (c >> 12));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return o;
}

inline char32_t DecodeAt(std::string_view text, std::size_t& pos) {
    const auto b = static_cast<unsigned char>(text[pos++]);
    if (b < 0x80) return b;
    const unsigned lead = kLeadIndex[b];
    if (lead == kNone) {
        const uint16_t single = uni2sj::kCp932SingleHigh[b - 0x80];
        return single ? single : kReplacementChar;
    }
    if (pos >= text.size()) return kReplacementChar;
    const unsigned trail = kTrailIndex[static_cast<unsigned char>(text[pos])];
    // A byte that cannot trail starts the next character.
    if (trail == kNone) return kReplacementChar;
    // A character the code page lacks, carried in its user-defined area.
    if (b >= 0xF0 && b < 0xF0 + carried::kFirstLeads) {
        if (const char32_t c = carried::PairAt(text, pos - 1)) {
            pos += 3;
            return c;
        }
    }
    ++pos;
    const uint16_t c = uni2sj::kCp932DoubleByte[lead * 188 + trail];
    return c ? c : kReplacementChar;
}

}  // namespace

char32_t DecodeSjisChar(std::string_view text, std::size_t& pos) { return DecodeAt(text, pos); }

std::size_t SjisCharLength(std::string_view text, std::size_t pos) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (!IsSjisLeadByte(b) || pos + 1 >= text.size()) return 1;
    if (b >= 0xF0 && b < 0xF0 + carried::kFirstLeads && carried::PairAt(text, pos) != 0) return 4;
    return 2;
}

void AppendSjisToUtf8(std::string_view sjis, std::string& out) {
    // Three bytes per input byte at most (a single byte may become U+FFFD, a
    // carried pair of four bytes four); written in place, then cut.
    const std::size_t n = sjis.size();
    const std::size_t start = out.size();
    out.resize(start + 3 * n);
    char* const first = out.data() + start;
    char* o = first;
    std::size_t pos = 0;
    while (pos < n) {
        // ASCII runs copy straight through.
        while (pos < n && static_cast<unsigned char>(sjis[pos]) < 0x80) *o++ = sjis[pos++];
        if (pos < n) o = WriteUtf8(DecodeAt(sjis, pos), o);
    }
    out.resize(start + static_cast<std::size_t>(o - first));
}

void AppendUtf8(char32_t codePoint, std::string& out) {
    char bytes[4];
    out.append(bytes, static_cast<std::size_t>(WriteUtf8(codePoint, bytes) - bytes));
}

std::string SjisToUtf8(std::string_view sjis) {
    std::string out;
    AppendSjisToUtf8(sjis, out);
    return out;
}

std::u16string SjisToUtf16(std::string_view sjis) {
    std::u16string out(Utf16LengthOfSjis(sjis), u'\0');
    SjisToUtf16Into(sjis, out.data());
    return out;
}

std::size_t Utf16LengthOfSjis(std::string_view sjis) {
    // One UTF-16 unit a character, two for a carried one beyond the BMP.
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < sjis.size();) units += DecodeSjisChar(sjis, pos) >= 0x10000 ? 2 : 1;
    return units;
}

void SjisToUtf16Into(std::string_view sjis, char16_t* out) {
    for (std::size_t pos = 0; pos < sjis.size();) {
        const char32_t c = DecodeSjisChar(sjis, pos);
        if (c >= 0x10000) {
            *out++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(c);
        }
    }
}

void AppendSjisChar(char32_t codePoint, std::string& out) { uni2sj::AppendCodePoint(codePoint, out); }

std::string Utf16ToSjis(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 2);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        AppendSjisChar(c, out);
    }
    return out;
}

}  // namespace toolkit

namespace toolkit {

std::string SjisFromUtf8(std::string_view utf8) { return uni2sj::Utf8ToSjis(utf8); }

}  // namespace toolkit
