#include "uni2sj.h"

namespace uni2sj {
namespace {

// Decodes one sequence; returns its length and the code point. A sequence cut
// short by the end of the text returns the rest of the text with valid = false.
struct Sequence {
    std::size_t length;
    uint32_t codePoint;
    bool valid;
};

inline uint32_t Low6(unsigned char c) { return c & 0x3Fu; }

inline Sequence ReadSequence(const unsigned char* p, std::size_t n) {
    const unsigned b0 = p[0];
    if (b0 < 0x80) return {1, b0, true};
    if (n == 1) return {1, 0, false};
    if ((b0 & 0xE0) == 0xC0) return {2, ((b0 & 0x1Fu) << 6) | Low6(p[1]), true};
    if (n == 2) return {2, 0, false};
    if ((b0 & 0xF0) == 0xE0) return {3, ((b0 & 0x0Fu) << 12) | (Low6(p[1]) << 6) | Low6(p[2]), true};
    if (n == 3) return {3, 0, false};
    if ((b0 & 0xF8) == 0xF0)
        return {4, ((b0 & 0x07u) << 18) | (Low6(p[1]) << 12) | (Low6(p[2]) << 6) | Low6(p[3]), true};
    if (n == 4) return {4, 0, false};
    if ((b0 & 0xFC) == 0xF8)
        return {5,
                ((b0 & 0x03u) << 24) | (Low6(p[1]) << 18) | (Low6(p[2]) << 12) | (Low6(p[3]) << 6) |
                    Low6(p[4]),
                true};
    if (n == 5) return {5, 0, false};
    return {6,
            ((b0 & 0x01u) << 30) | (Low6(p[1]) << 24) | (Low6(p[2]) << 18) | (Low6(p[3]) << 12) |
                (Low6(p[4]) << 6) | Low6(p[5]),
            true};
}

inline void AppendSequence(const unsigned char* p, const Sequence& s, std::string& out) {
    const uint16_t r = s.valid ? UnicodeToSjis(s.codePoint) : 0;
    if (r == 0) {
        out.append(reinterpret_cast<const char*>(p), s.length);
    } else if (r <= 0xFF) {
        out.push_back(static_cast<char>(r));
    } else {
        out.push_back(static_cast<char>(r >> 8));
        out.push_back(static_cast<char>(r & 0xFF));
    }
}

}  // namespace

Utf8CharResult Utf8CharToSjis(std::string_view text) {
    Utf8CharResult result{0, {}};
    if (text.empty()) return result;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const Sequence s = ReadSequence(p, text.size());
    result.consumed = s.length;
    AppendSequence(p, s, result.bytes);
    return result;
}

void AppendUtf8ToSjis(std::string_view text, std::string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    out.reserve(out.size() + n);
    while (n > 0) {
        // ASCII runs are the common case between Japanese characters.
        std::size_t ascii = 0;
        while (ascii < n && p[ascii] < 0x80) ++ascii;
        if (ascii > 0) {
            out.append(reinterpret_cast<const char*>(p), ascii);
            p += ascii;
            n -= ascii;
            continue;
        }
        const Sequence s = ReadSequence(p, n);
        AppendSequence(p, s, out);
        p += s.length;
        n -= s.length;
    }
}

std::string Utf8ToSjis(std::string_view text) {
    std::string out;
    AppendUtf8ToSjis(text, out);
    return out;
}

}  // namespace uni2sj
