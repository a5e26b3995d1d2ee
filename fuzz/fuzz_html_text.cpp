// HTML mail bodies through the text converter. Checks that the text is
// well-formed UTF-8 with no NUL, no empty line at either end, no line with
// trailing white space, and no more than a bounded growth over the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "html_text.h"

namespace {

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        char32_t c = 0;
        if (b < 0x80) {
            n = 1;
            c = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            n = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 3;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 4;
            c = b & 0x07;
        } else {
            return false;
        }
        if (i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + k]);
            if ((cont & 0xC0) != 0x80) return false;
            c = c << 6 | (cont & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    const std::string text = HtmlToText(html);
    FUZZ_CHECK(IsValidUtf8(text));
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    if (text.empty()) return 0;
    FUZZ_CHECK(text.front() != '\n' && text.back() != '\n');
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) FUZZ_CHECK(text[end - 1] != ' ' && text[end - 1] != '\t');
        start = end + 1;
    }
    // Rules, list marks and quote marks add a bounded amount per line.
    FUZZ_CHECK(text.size() <= 64 * size + 64);
    return 0;
}
