// Folding Shift_JIS text for searching: one unit per character, the forms
// a reader takes as the same character made one.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char16_t kVoicedMark = 0x814A;      // ゛
inline constexpr char16_t kSemiVoicedMark = 0x814B;  // ゜

// One unit per character of a Shift_JIS text: the byte of a single-byte
// character, lead * 256 + trail of a double-byte one. Folded: ASCII letters in
// lower case, full-width letters and digits as ASCII ones, half-width katakana
// as full-width, and a kana followed by a voiced or semi-voiced mark (ﾞ ﾟ ゛ ゜)
// as the one voiced kana where Shift_JIS has it. A match of units is therefore
// a match of whole characters.
std::u16string FoldForSearch(std::string_view sjis);

// Folding changes only single bytes and the 0x82 row (full-width letters
// and digits): two small tables, built once.
struct FoldTable {
    std::array<char16_t, 256> single;
    std::array<char16_t, 256> row82;  // by trail byte

    // Both tables are read and one result picked, without a branch that
    // text mixing hiragana and kanji would keep mispredicting.
    char16_t operator[](char16_t raw) const {
        const char16_t s = single[raw & 0xFF];
        const char16_t r = row82[raw & 0xFF];
        const char16_t wide = (raw >> 8) == 0x82 ? r : raw;
        return raw < 0x100 ? s : wide;
    }
};

const FoldTable& Fold();

// The kana a following mark may combine with.
constexpr bool MayBeVoiced(char16_t u) { return (u >= 0x82A9 && u <= 0x82D9) || (u >= 0x8345 && u <= 0x837A); }
// The voiced kana of a folded kana and mark, 0 when Shift_JIS has none.
char16_t Voiced(char16_t base, char16_t mark);
// The folded kana that a mark joins into voiced.
std::vector<char16_t> VoicedBases(char16_t voiced);
