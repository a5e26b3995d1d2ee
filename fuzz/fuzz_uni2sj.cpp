// UTF-8 to Shift_JIS on arbitrary bytes. Checks that ASCII passes unchanged,
// that the text loop equals the one-character step applied repeatedly, that
// nothing grows, and that every code point the table maps decodes back to
// itself through the code page 932 decoder. With a first byte of 0xFF the rest
// is read as 32-bit code points for the table lookup alone.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "sjis_unicode.h"
#include "uni2sj.h"

namespace {

void CheckLookup(uint32_t codePoint) {
    const uint16_t r = uni2sj::UnicodeToSjis(codePoint);
    if (codePoint < 0x80) {
        FUZZ_CHECK(r == codePoint);
        return;
    }
    if (codePoint > 0xFFFF) FUZZ_CHECK(r == 0);
    if (r == 0) return;
    std::string bytes;
    if (r > 0xFF) bytes.push_back(static_cast<char>(r >> 8));
    bytes.push_back(static_cast<char>(r & 0xFF));
    std::size_t pos = 0;
    FUZZ_CHECK(toolkit::DecodeSjisChar(bytes, pos) == codePoint && pos == bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0 && data[0] == 0xFF) {
        for (std::size_t i = 1; i + 4 <= size && i < 1 + 4 * 256; i += 4) {
            uint32_t codePoint;
            std::memcpy(&codePoint, data + i, 4);
            CheckLookup(codePoint);
            CheckLookup(codePoint & 0xFFFF);
        }
        return 0;
    }

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string out = uni2sj::Utf8ToSjis(text);
    FUZZ_CHECK(out.size() <= size);

    bool ascii = true;
    for (unsigned char c : text) ascii = ascii && c < 0x80;
    if (ascii) FUZZ_CHECK(out == text);

    std::string stepped;
    for (std::string_view rest = text; !rest.empty();) {
        const uni2sj::Utf8CharResult r = uni2sj::Utf8CharToSjis(rest);
        FUZZ_CHECK(r.consumed >= 1 && r.consumed <= 6 && r.consumed <= rest.size());
        FUZZ_CHECK(r.bytes.size() <= r.consumed);
        // A character the table lacks keeps its bytes; one it holds becomes one or two.
        FUZZ_CHECK(r.bytes == rest.substr(0, r.consumed) || r.bytes.size() <= 2);
        stepped += r.bytes;
        rest.remove_prefix(r.consumed);
    }
    FUZZ_CHECK(stepped == out);
    FUZZ_CHECK(uni2sj::Utf8CharToSjis({}).consumed == 0);

    std::string appended = "prefix";
    uni2sj::AppendUtf8ToSjis(text, appended);
    FUZZ_CHECK(appended == "prefix" + out);
    return 0;
}
