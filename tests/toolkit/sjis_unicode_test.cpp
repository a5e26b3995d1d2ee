#include <gtest/gtest.h>

#include "sjis_unicode.h"
#include "uni2sj.h"

using namespace toolkit;

namespace {
std::u32string DecodeAll(std::string_view sjis) {
    std::u32string out;
    for (std::size_t pos = 0; pos < sjis.size();) out.push_back(DecodeSjisChar(sjis, pos));
    return out;
}
}  // namespace

TEST(SjisDecode, SingleBytesAndInvalidSequences) {
    struct Case {
        std::string in;
        std::u32string out;
    } cases[] = {
        {"A\\~", U"A\\~"},
        {"\x82\xA0", U"\u3042"},
        {"\xB1\xDF", U"\uFF71\uFF9F"},
        {"\xA0\xFD\xFF", U"\uF8F0\uF8F1\uF8F3"},
        {"\x81\x60", U"\uFF5E"},
        {"\x80", U"\uFFFD"},
        {"\x82", U"\uFFFD"},             // lead byte at the end
        {"\x82 x", U"\uFFFD x"},         // a byte that cannot trail starts the next character
        {"\x85\x40", U"\uFFFD"},         // valid shape, no character
        {"\xF0\x40", U"\uE000"},         // user-defined area
        {std::string("\0a", 2), std::u32string(U"\0a", 2)},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeAll(c.in), c.out);
    EXPECT_EQ(SjisToUtf8("\x82\xA0\x82\xA2"), "\xE3\x81\x82\xE3\x81\x84");
}

TEST(SjisDecode, AgreesWithTheEncodeTable) {
    // Every character that decodes must encode back to a code that decodes the same.
    int decoded = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            std::size_t pos = 0;
            const char32_t c = DecodeSjisChar(code, pos);
            if (c == kReplacementChar || pos != 2) continue;
            ++decoded;
            std::string back;
            AppendSjisChar(c, back);
            std::size_t pos2 = 0;
            ASSERT_EQ(DecodeSjisChar(back, pos2), c) << std::hex << lead << ' ' << trail;
        }
    EXPECT_EQ(decoded, 9799 - 63 - 4 - 128);  // cp932 codes minus the single bytes
}

TEST(SjisEncode, UnmappedTravelsAsAPairAndComesBack) {
    EXPECT_EQ(Utf16ToSjis(u"\u3042A"), "\x82\xA0" "A");
    // Two user-defined characters each, back to themselves at the edge.
    for (const std::u16string text : {u"\u00A5\u2014", u"\U0001F600x", u"caf\u00E9 \uD55C\uAD6D\u4EEC", u"\uFFFD"}) {
        const std::string sjis = Utf16ToSjis(text);
        EXPECT_EQ(SjisToUtf16(sjis), text);
    }
    EXPECT_EQ(Utf16ToSjis(u"\u00E9").size(), 4u);
    // A lone surrogate is no character: U+FFFD.
    EXPECT_EQ(SjisToUtf16(Utf16ToSjis(std::u16string(1, char16_t(0xD800)))), u"\uFFFD");
    // A real user-defined character stays one, alone or before ASCII.
    EXPECT_EQ(SjisToUtf16("\xF0\x40" "a\xF5\x40\xF0\x40"), u"\uE000a\uE3AC\uE000");
    EXPECT_EQ(SjisToUtf8(Utf16ToSjis(u"\U0001F600\u00E9")), "\xF0\x9F\x98\x80\xC3\xA9");
    EXPECT_EQ(Utf16ToSjis(std::u16string(1, char16_t(0))), std::string(1, '\0'));
    EXPECT_EQ(Utf16ToSjis(SjisToUtf16("\x81\x60\xB1")), "\x81\x60\xB1");
}
