// Content transfer decodings: base64 and quoted-printable.
#include <array>
#include <cstring>

#include "codex.h"

namespace codex {
namespace {

constexpr unsigned char kSkip = 0xFF;

constexpr std::array<unsigned char, 256> MakeBase64Values() {
    std::array<unsigned char, 256> v{};
    for (auto& x : v) x = kSkip;
    for (int i = 0; i < 26; ++i) {
        v['A' + i] = static_cast<unsigned char>(i);
        v['a' + i] = static_cast<unsigned char>(26 + i);
    }
    for (int i = 0; i < 10; ++i) v['0' + i] = static_cast<unsigned char>(52 + i);
    v['+'] = 62;
    v['/'] = 63;
    return v;
}

constexpr std::array<unsigned char, 256> kBase64Values = MakeBase64Values();

// Upper-case hexadecimal only: "=3d" is not an escape.
inline int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void AppendBase64(std::string_view text, std::string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // Three bytes for every four symbols and two for a last part group at most;
    // written in place, then cut to what was written.
    const std::size_t start = out.size();
    out.resize(start + n / 4 * 3 + 3);
    auto* const first = reinterpret_cast<unsigned char*>(out.data() + start);
    unsigned char* o = first;
    unsigned group[4];
    int have = 0;
    std::size_t i = 0;
    // Whole groups of four symbols without skipped bytes go fast.
    while (i + 4 <= n) {
        const unsigned a = kBase64Values[p[i]], b = kBase64Values[p[i + 1]], c = kBase64Values[p[i + 2]],
                       d = kBase64Values[p[i + 3]];
        if (((a | b | c | d) & 0x80) != 0) break;  // a skipped byte: take the careful path
        o[0] = static_cast<unsigned char>((a << 2) | (b >> 4));
        o[1] = static_cast<unsigned char>(((b & 15) << 4) | (c >> 2));
        o[2] = static_cast<unsigned char>(((c & 3) << 6) | d);
        o += 3;
        i += 4;
    }
    for (; i < n; ++i) {
        const unsigned v = kBase64Values[p[i]];
        if (v == kSkip) continue;
        group[have++] = v;
        if (have == 4) {
            o[0] = static_cast<unsigned char>((group[0] << 2) | (group[1] >> 4));
            o[1] = static_cast<unsigned char>(((group[1] & 15) << 4) | (group[2] >> 2));
            o[2] = static_cast<unsigned char>(((group[2] & 3) << 6) | group[3]);
            o += 3;
            have = 0;
        }
    }
    if (have >= 2) *o++ = static_cast<unsigned char>((group[0] << 2) | (group[1] >> 4));
    if (have == 3) *o++ = static_cast<unsigned char>(((group[1] & 15) << 4) | (group[2] >> 2));
    out.resize(start + static_cast<std::size_t>(o - first));
}

std::string DecodeBase64(std::string_view text) {
    std::string out;
    AppendBase64(text, out);
    return out;
}

void AppendQuotedPrintable(std::string_view text, std::string& out) {
    out.reserve(out.size() + text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t eq = text.find('=', pos);
        if (eq == std::string_view::npos) break;
        out.append(text.data() + pos, eq - pos);
        int hi = -1, lo = -1;
        if (text.size() - eq >= 3) {
            hi = HexValue(static_cast<unsigned char>(text[eq + 1]));
            lo = HexValue(static_cast<unsigned char>(text[eq + 2]));
        }
        if (hi >= 0 && lo >= 0) {
            out.push_back(static_cast<char>(hi * 16 + lo));
            pos = eq + 3;
        } else {
            out.push_back('=');
            pos = eq + 1;
        }
    }
    if (pos < text.size()) out.append(text.data() + pos, text.size() - pos);
}

std::string DecodeQuotedPrintable(std::string_view text) {
    std::string out;
    AppendQuotedPrintable(text, out);
    return out;
}

void AppendTransfer(char letter, std::string_view text, std::string& out) {
    switch (letter) {
        case 'B':
        case 'b':
            AppendBase64(text, out);
            break;
        case 'Q':
        case 'q':
            AppendQuotedPrintable(text, out);
            break;
        default:
            out.append(text);
    }
}

std::string DecodeTransfer(char letter, std::string_view text) {
    std::string out;
    AppendTransfer(letter, text, out);
    return out;
}

}  // namespace codex
