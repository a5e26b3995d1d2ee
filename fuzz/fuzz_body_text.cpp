// The reading of a mail's body (MIME structure, transfer encodings,
// charsets, HTML) on any bytes, and the charset conversion on its own. The
// first line of the input is a charset label, the rest the mail (and the
// bytes in that charset). Checks that the result carries no NUL and comes
// back from Shift_JIS as well-formed UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "body_text.h"
#include "charset_text.h"
#include "fuzz_check.h"
#include "sjis_unicode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\n');
    const std::string_view label = cut == std::string_view::npos ? std::string_view() : input.substr(0, cut);
    const std::string_view rest = cut == std::string_view::npos ? input : input.substr(cut + 1);

    const std::string body = mailbody::BodyText(rest);
    FUZZ_CHECK(body.find('\0') == std::string::npos);
    FUZZ_CHECK(charset::IsUtf8(toolkit::SjisToUtf8(body)));

    const std::string text = charset::Text(label, rest);
    FUZZ_CHECK(charset::IsUtf8(toolkit::SjisToUtf8(text)));
    return 0;
}
