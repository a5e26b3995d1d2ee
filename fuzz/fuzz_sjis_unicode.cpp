// Shift_JIS <-> Unicode on arbitrary bytes. Checks the round trip: converting
// the UTF-16 of any bytes back to Shift_JIS decodes to the same UTF-16, with
// U+FFFD (no Shift_JIS form) coming back as '?'; that UTF-8 and UTF-16 output
// hold the same number of characters; and that Utf16ToSjis of any UTF-16 (the
// input read as 16-bit units) gives Shift_JIS that decodes without U+FFFD.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "sjis_unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view sjis(reinterpret_cast<const char*>(data), size);

    const std::u16string utf16 = toolkit::SjisToUtf16(sjis);
    FUZZ_CHECK(utf16.size() <= size);
    for (char16_t c : utf16) FUZZ_CHECK(c < 0xD800 || c > 0xDFFF);

    std::u16string expected = utf16;
    for (char16_t& c : expected)
        if (c == toolkit::kReplacementChar) c = u'?';
    const std::string back = toolkit::Utf16ToSjis(utf16);
    FUZZ_CHECK(toolkit::SjisToUtf16(back) == expected);

    const std::string utf8 = toolkit::SjisToUtf8(sjis);
    std::size_t utf8Chars = 0;
    for (unsigned char c : utf8) utf8Chars += (c & 0xC0) != 0x80;
    FUZZ_CHECK(utf8Chars == utf16.size());
    std::string appended = "prefix";
    toolkit::AppendSjisToUtf8(sjis, appended);
    FUZZ_CHECK(appended == "prefix" + utf8);

    std::u16string units(size / 2, u'\0');
    if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
    const std::string encoded = toolkit::Utf16ToSjis(units);
    FUZZ_CHECK(encoded.size() <= 2 * units.size());
    for (char16_t c : toolkit::SjisToUtf16(encoded)) FUZZ_CHECK(c != toolkit::kReplacementChar);
    return 0;
}
