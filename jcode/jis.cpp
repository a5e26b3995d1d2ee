// ISO-2022-JP and EUC-JP to Shift_JIS.
#include <cstring>

#include "codex.h"

namespace codex {
namespace {

// Full-width Shift_JIS forms of the half-width katakana 0xA1-0xDF.
constexpr uint16_t kHalfKanaFirst[36] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383,
    0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E,
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360, 0x8363, 0x8365, 0x8367};
constexpr uint16_t kHalfKanaSecond[27] = {
    0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381,
    0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B};

inline uint16_t HalfKanaCode(unsigned char b) {
    const unsigned i = b - 0xA1u;
    return i < 36 ? kHalfKanaFirst[i] : kHalfKanaSecond[i - 36];
}

// The one full-width character of a half-width katakana followed by the
// voiced (0xDE) or semi-voiced (0xDF) mark; 0 when they do not combine.
inline uint16_t VoicedKanaCode(unsigned char kana, unsigned char mark) {
    if (mark == 0xDE) {
        if (kana == 0xB3) return 0x8394;  // ｳﾞ: ヴ
        if ((kana >= 0xB6 && kana <= 0xC4) || (kana >= 0xCA && kana <= 0xCE)) return HalfKanaCode(kana) + 1;
    } else if (mark == 0xDF && kana >= 0xCA && kana <= 0xCE) {
        return HalfKanaCode(kana) + 2;
    }
    return 0;
}

inline bool IsJisGraphic(unsigned char c) { return c >= 0x21 && c <= 0x7F; }

inline void PushCode(uint16_t code, std::string& out) {
    out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
}

constexpr uint16_t SjisCode(unsigned j1, unsigned j2) {
    unsigned lead = (j1 - 0x21) / 2 + 0x81;
    if (lead > 0x9F) lead += 0x40;
    unsigned trail;
    if (j1 & 1)
        trail = j2 <= 0x5F ? j2 + 0x1F : j2 + 0x20;
    else
        trail = j2 + 0x7E;
    return static_cast<uint16_t>(((lead & 0xFF) << 8) | (trail & 0xFF));
}

// The lead byte depends on the row byte alone and the trail byte on the row's
// parity and the cell byte; as tables, kanji runs convert without branches.
struct JisTables {
    unsigned char lead[128];
    unsigned char trail[2][128];
};

constexpr JisTables MakeJisTables() {
    JisTables t{};
    for (unsigned j = 0x21; j <= 0x7F; ++j) {
        t.lead[j] = static_cast<unsigned char>(SjisCode(j, 0x21) >> 8);
        t.trail[0][j] = static_cast<unsigned char>(SjisCode(0x22, j) & 0xFF);
        t.trail[1][j] = static_cast<unsigned char>(SjisCode(0x21, j) & 0xFF);
    }
    return t;
}

constexpr JisTables kJis = MakeJisTables();

enum class Mode { Ascii, Kanji, Katakana };

}  // namespace

uint16_t JisCodeToSjis(uint16_t jis) { return SjisCode(jis >> 8, jis & 0xFF); }

std::string JisPairToSjis(std::string_view pair) {
    if (pair.size() < 2) return std::string(pair);
    const auto j1 = static_cast<unsigned char>(pair[0]), j2 = static_cast<unsigned char>(pair[1]);
    if (!IsJisGraphic(j1) || !IsJisGraphic(j2)) return std::string(pair.substr(0, 2));
    std::string out;
    PushCode(JisCodeToSjis(static_cast<uint16_t>(j1 << 8 | j2)), out);
    return out;
}

std::string HalfKanaToFull(unsigned char halfKana) {
    if (halfKana < 0xA1 || halfKana > 0xDF) return std::string(1, static_cast<char>(halfKana));
    std::string out;
    PushCode(HalfKanaCode(halfKana), out);
    return out;
}

void AppendJisToSjis(std::string_view text, std::string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // Bytes before the first escape or shift-out pass through unchanged, and
    // so does text without either.
    std::size_t plain = 0;
    while (plain < n && p[plain] != 0x1B && p[plain] != 0x0E) ++plain;
    if (plain == n) {
        out.append(text);
        return;
    }
    // Room for the worst case, every byte a half-width katakana written as two;
    // cut back to what was written at the end.
    const std::size_t start = out.size();
    out.resize(start + 2 * n);
    auto* const first = reinterpret_cast<unsigned char*>(out.data() + start);
    std::memcpy(first, p, plain);
    unsigned char* o = first + plain;
    Mode mode = Mode::Ascii, saved = Mode::Ascii;
    std::size_t i = plain;
    while (i < n) {
        // The ordinary bytes of the current mode go in a tight loop.
        if (mode == Mode::Ascii) {
            while (i < n && p[i] != 0x1B && p[i] != 0x0E) *o++ = p[i++];
        } else if (mode == Mode::Kanji) {
            while (n - i >= 2) {
                const unsigned char j1 = p[i], j2 = p[i + 1];
                if (!IsJisGraphic(j1) || !IsJisGraphic(j2)) break;
                o[0] = kJis.lead[j1];
                o[1] = kJis.trail[j1 & 1][j2];
                o += 2;
                i += 2;
            }
        }
        if (i == n) break;
        const unsigned char c = p[i];
        if (c == 0x1B && n - i >= 3) {
            const unsigned char c1 = p[i + 1], c2 = p[i + 2];
            bool escape = true;
            if (c1 == '$' && (c2 == 'B' || c2 == '@'))
                mode = Mode::Kanji;
            else if (c1 == '(' && (c2 == 'B' || c2 == 'J'))
                mode = Mode::Ascii;
            else if (c1 == '(' && c2 == 'I')
                mode = Mode::Katakana;
            else
                escape = false;
            if (escape) {
                i += 3;
                continue;
            }
        }
        if (c == 0x0E && mode != Mode::Katakana) {
            saved = mode;
            mode = Mode::Katakana;
            ++i;
            continue;
        }
        if (c == 0x0F && mode == Mode::Katakana) {
            mode = saved;
            ++i;
            continue;
        }
        switch (mode) {
            case Mode::Ascii:
                *o++ = c;
                ++i;
                break;
            case Mode::Kanji:
                // Not two graphic bytes (those went above), or c is the last byte.
                *o++ = c;
                if (i + 1 < n) *o++ = p[++i];
                ++i;
                break;
            case Mode::Katakana:
                if (c >= 0x21 && c <= 0x5F) {
                    uint16_t code = HalfKanaCode(static_cast<unsigned char>(c + 0x80));
                    // A kana and its mark become one character, as the text meant.
                    if (i + 1 < n) {
                        if (const uint16_t voiced = VoicedKanaCode(static_cast<unsigned char>(c + 0x80),
                                                                   static_cast<unsigned char>(p[i + 1] + 0x80))) {
                            code = voiced;
                            ++i;
                        }
                    }
                    *o++ = static_cast<unsigned char>(code >> 8);
                    *o++ = static_cast<unsigned char>(code & 0xFF);
                } else {
                    *o++ = c;
                }
                ++i;
                break;
        }
    }
    out.resize(start + static_cast<std::size_t>(o - first));
}

std::string JisToSjis(std::string_view text) {
    std::string out;
    AppendJisToSjis(text, out);
    return out;
}

void AppendEucToJis(std::string_view text, std::string& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // ASCII alone passes through unchanged.
    std::size_t plain = 0;
    while (plain < n && p[plain] < 0x80) ++plain;
    if (plain == n) {
        out.append(text);
        return;
    }
    // Worst case: single ASCII bytes and pairs alternating, each after its
    // escape. Written in place, then cut.
    const std::size_t start = out.size();
    out.resize(start + 3 * n + 3);
    auto* const first = reinterpret_cast<unsigned char*>(out.data() + start);
    std::memcpy(first, p, plain);
    unsigned char* o = first + plain;
    const auto escape = [&o](char final1, char final2) {
        o[0] = 0x1B;
        o[1] = static_cast<unsigned char>(final1);
        o[2] = static_cast<unsigned char>(final2);
        o += 3;
    };
    const auto isPair = [&](std::size_t at) { return at + 1 < n && p[at] >= 0x81 && p[at + 1] >= 0x81; };
    bool open = false;
    std::size_t i = plain;
    // Whole runs at a time: ASCII bytes, or pairs of bytes of 0x81 and above.
    while (i < n) {
        if (p[i] < 0x80) {
            if (open) escape('(', 'J');
            open = false;
            do *o++ = p[i++];
            while (i < n && p[i] < 0x80);
        } else if (isPair(i)) {
            if (!open) escape('$', 'B');
            open = true;
            do {
                o[0] = static_cast<unsigned char>(p[i] - 0x80);
                o[1] = static_cast<unsigned char>(p[i + 1] - 0x80);
                o += 2;
                i += 2;
            } while (isPair(i));
        } else {
            ++i;  // a high byte without a partner: dropped
        }
    }
    if (open) escape('(', 'J');
    out.resize(start + static_cast<std::size_t>(o - first));
}

std::string EucToJis(std::string_view text) {
    std::string out;
    AppendEucToJis(text, out);
    return out;
}

}  // namespace codex
