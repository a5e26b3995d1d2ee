/*
 * Scales integers with rounding and builds the default font from that: 9 points at 96 per inch
 * give Height -12.
 */
#include "toolkit_font.h"

#include "sjis_unicode.h"

namespace toolkit {

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return 0;
    const int64_t product = static_cast<int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const int64_t p = product < 0 ? -product : product;
    const int64_t d = c < 0 ? -static_cast<int64_t>(c) : c;
    // Rounds the magnitude: 5 / 2 becomes (5 + 1) / 2 = 3.
    const int64_t q = (p + d / 2) / d;
    return static_cast<int32_t>(negative ? -q : q);
}

Font::Font() : Name(SjisFromUtf8("ＭＳ Ｐゴシック")), Height(-MulDiv(9, 96, 72)) {}

}  // namespace toolkit
