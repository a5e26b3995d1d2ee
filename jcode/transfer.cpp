// Content transfer decodings: base64 and quoted-printable.
#include <array>
#include <cstdint>
#include <cstring>

#include "codex.h"

namespace codex {
namespace {

constexpr unsigned char kSkip = 0xFF;

constexpr std::array<unsigned char, 256> kBase64Values = Base64Values();
static_assert(kBase64Values['='] == kSkip);

// The values again, already moved to their place in the 24 bits of a group,
// so that a group is four lookups and three ORs. kBad marks a skipped byte.
constexpr uint32_t kBad = 1u << 31;

constexpr std::array<uint32_t, 256> MakePlacedValues(int shift) {
    std::array<uint32_t, 256> v{};
    for (int c = 0; c < 256; ++c)
        v[c] = kBase64Values[c] == kSkip ? kBad : static_cast<uint32_t>(kBase64Values[c]) << shift;
    return v;
}

constexpr std::array<uint32_t, 256> kPlaced18 = MakePlacedValues(18), kPlaced12 = MakePlacedValues(12),
                                    kPlaced6 = MakePlacedValues(6), kPlaced0 = MakePlacedValues(0);

// Upper-case hexadecimal only: "=3d" is not an escape.
constexpr std::array<unsigned char, 256> MakeHexValues() {
    std::array<unsigned char, 256> v{};
    for (auto& x : v) x = kSkip;
    for (int i = 0; i < 10; ++i) v['0' + i] = static_cast<unsigned char>(i);
    for (int i = 0; i < 6; ++i) v['A' + i] = static_cast<unsigned char>(10 + i);
    return v;
}

constexpr std::array<unsigned char, 256> kHexValues = MakeHexValues();

}  // namespace

void AppendBase64(std::string_view text, std::string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // Three bytes for every four symbols and two for a last partial group at
    // most; written in place, then cut to what was written.
    const std::size_t start = out.size();
    out.resize(start + n / 4 * 3 + 3);
    auto* const first = reinterpret_cast<unsigned char*>(out.data() + start);
    unsigned char* o = first;
    unsigned group[4];
    int have = 0;
    std::size_t i = 0;
    // Whole groups of four symbols without skipped bytes go fast.
    for (; n - i >= 4; i += 4) {
        const uint32_t bits = kPlaced18[p[i]] | kPlaced12[p[i + 1]] | kPlaced6[p[i + 2]] | kPlaced0[p[i + 3]];
        if ((bits & kBad) != 0) break;  // a skipped byte: take the careful path
        o[0] = static_cast<unsigned char>(bits >> 16);
        o[1] = static_cast<unsigned char>(bits >> 8);
        o[2] = static_cast<unsigned char>(bits);
        o += 3;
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
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // Never longer than the text: written in place, then cut.
    const std::size_t start = out.size();
    out.resize(start + n);
    auto* const first = reinterpret_cast<unsigned char*>(out.data() + start);
    unsigned char* o = first;
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c == '=' && n - i >= 3) {
            const unsigned hi = kHexValues[p[i + 1]], lo = kHexValues[p[i + 2]];
            if (hi < 16 && lo < 16) {
                *o++ = static_cast<unsigned char>(hi * 16 + lo);
                i += 3;
                continue;
            }
        }
        *o++ = c;
        ++i;
    }
    out.resize(start + static_cast<std::size_t>(o - first));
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
