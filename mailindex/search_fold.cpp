/*
 * Turns Shift_JIS bytes into units for comparison in two steps: a table lookup folds each
 * character by itself, then a kana and the mark after it are joined into one unit. The lookup
 * table is built once on first use and shared. The joining pass keeps one folded unit back,
 * because only the next character tells whether it stands alone. The pairs that join are in one
 * constant table, read forwards from kana and mark, and backwards from the voiced kana.
 */
#include "search_fold.h"

#include <algorithm>
#include <iterator>

#include "sjis_unicode.h"

namespace {

// Full-width Shift_JIS forms of the half-width bytes 0xA1..0xDF; the marks
// ﾞ ﾟ become ゛ ゜ so that they combine like the full-width ones.
constexpr char16_t kHalfWidthKana[] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385,
    0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E, 0x8350, 0x8352,
    0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B,
    0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384,
    0x8386, 0x8388, 0x8389, 0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, kVoicedMark, kSemiVoicedMark};
static_assert(std::size(kHalfWidthKana) == 0xDF - 0xA1 + 1);

// Kana, mark, the voiced kana: every pair Shift_JIS has a single character
// for, sorted. (ウ゛ is ヴ; hiragana ゔ and ワ゛ have none.)
struct VoicedPair {
    // Base and mark are compared after folding, so a half-width kana or mark finds the same row as
    // its full-width form.
    char16_t base;
    char16_t mark;
    char16_t voiced;
};
// Ordered by base, as the binary search in Voiced needs; a kana that takes both marks has its two
// rows side by side.
constexpr VoicedPair kVoiced[] = {
    {0x82A9, kVoicedMark, 0x82AA}, {0x82AB, kVoicedMark, 0x82AC}, {0x82AD, kVoicedMark, 0x82AE},
    {0x82AF, kVoicedMark, 0x82B0}, {0x82B1, kVoicedMark, 0x82B2}, {0x82B3, kVoicedMark, 0x82B4},
    {0x82B5, kVoicedMark, 0x82B6}, {0x82B7, kVoicedMark, 0x82B8}, {0x82B9, kVoicedMark, 0x82BA},
    {0x82BB, kVoicedMark, 0x82BC}, {0x82BD, kVoicedMark, 0x82BE}, {0x82BF, kVoicedMark, 0x82C0},
    {0x82C2, kVoicedMark, 0x82C3}, {0x82C4, kVoicedMark, 0x82C5}, {0x82C6, kVoicedMark, 0x82C7},
    {0x82CD, kVoicedMark, 0x82CE}, {0x82CD, kSemiVoicedMark, 0x82CF}, {0x82D0, kVoicedMark, 0x82D1},
    {0x82D0, kSemiVoicedMark, 0x82D2}, {0x82D3, kVoicedMark, 0x82D4}, {0x82D3, kSemiVoicedMark, 0x82D5},
    {0x82D6, kVoicedMark, 0x82D7}, {0x82D6, kSemiVoicedMark, 0x82D8}, {0x82D9, kVoicedMark, 0x82DA},
    {0x82D9, kSemiVoicedMark, 0x82DB}, {0x8345, kVoicedMark, 0x8394}, {0x834A, kVoicedMark, 0x834B},
    {0x834C, kVoicedMark, 0x834D}, {0x834E, kVoicedMark, 0x834F}, {0x8350, kVoicedMark, 0x8351},
    {0x8352, kVoicedMark, 0x8353}, {0x8354, kVoicedMark, 0x8355}, {0x8356, kVoicedMark, 0x8357},
    {0x8358, kVoicedMark, 0x8359}, {0x835A, kVoicedMark, 0x835B}, {0x835C, kVoicedMark, 0x835D},
    {0x835E, kVoicedMark, 0x835F}, {0x8360, kVoicedMark, 0x8361}, {0x8363, kVoicedMark, 0x8364},
    {0x8365, kVoicedMark, 0x8366}, {0x8367, kVoicedMark, 0x8368}, {0x836E, kVoicedMark, 0x836F},
    {0x836E, kSemiVoicedMark, 0x8370}, {0x8371, kVoicedMark, 0x8372}, {0x8371, kSemiVoicedMark, 0x8373},
    {0x8374, kVoicedMark, 0x8375}, {0x8374, kSemiVoicedMark, 0x8376}, {0x8377, kVoicedMark, 0x8378},
    {0x8377, kSemiVoicedMark, 0x8379}, {0x837A, kVoicedMark, 0x837B}, {0x837A, kSemiVoicedMark, 0x837C}};

FoldTable MakeFoldTable() {
    FoldTable table{};
    // Every entry starts as itself, so whatever the later loops leave alone, such as the hiragana
    // of row 0x82, passes unchanged.
    for (std::size_t b = 0; b < 256; ++b) {
        table.single[b] = static_cast<char16_t>(b);
        table.row82[b] = static_cast<char16_t>(0x8200 + b);
    }
    for (char16_t c = 'A'; c <= 'Z'; ++c) table.single[c] = static_cast<char16_t>(c - 'A' + 'a');
    for (char16_t i = 0; i < 26; ++i) {
        table.row82[0x60 + i] = static_cast<char16_t>('a' + i);  // Ａ..Ｚ
        table.row82[0x81 + i] = static_cast<char16_t>('a' + i);  // ａ..ｚ
    }
    for (char16_t i = 0; i < 10; ++i) table.row82[0x4F + i] = static_cast<char16_t>('0' + i);  // ０..９
    for (std::size_t b = 0xA1; b <= 0xDF; ++b) table.single[b] = kHalfWidthKana[b - 0xA1];
    return table;
}

// Calls emit(unit) for each folded character in order until it returns false.
template <typename Emit>
void ForEachFoldedUnit(std::string_view text, const FoldTable& fold, Emit&& emit) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    char16_t pending = 0;  // held back in case a voiced mark follows
    bool havePending = false;
    for (std::size_t i = 0; i < n;) {
        char16_t raw = p[i];
        // The pair is taken whole before any folding: the trail byte of 0x8341 is 0x41, which read
        // alone would be lowered as the letter A. A lead byte that ends the text has no trail and
        // counts as a single byte.
        if (toolkit::IsSjisLeadByte(p[i]) && i + 1 < n) {
            raw = static_cast<char16_t>(p[i] << 8 | p[i + 1]);
            i += 2;
        } else {
            ++i;
        }
        // Folding comes before the test for a mark, so half-width 0xB6 0xDE becomes 0x834A and
        // 0x814A, which join into 0x834B.
        const char16_t unit = fold[raw];
        if (havePending) {
            if (unit == kVoicedMark || unit == kSemiVoicedMark) {
                if (const char16_t voiced = Voiced(pending, unit)) {
                    // The mark is used up and the voiced kana is not held back, so a second mark
                    // after it becomes a unit of its own.
                    havePending = false;
                    if (!emit(voiced)) return;
                    continue;
                }
            }
            if (!emit(pending)) return;
        }
        // A mark that joined with nothing is held like any other unit and comes out separately.
        pending = unit;
        havePending = true;
    }
    if (havePending) emit(pending);
}

}  // namespace

const FoldTable& Fold() {
    static const FoldTable table = MakeFoldTable();
    return table;
}

char16_t Voiced(char16_t base, char16_t mark) {
    const VoicedPair* const end = std::end(kVoiced);
    // Finds the first row of the base; for 0x82CD with the semi-voiced mark that row has the other
    // mark, and the next gives 0x82CF.
    const VoicedPair* p = std::lower_bound(std::begin(kVoiced), end, base,
                                           [](const VoicedPair& v, char16_t b) { return v.base < b; });
    for (; p != end && p->base == base; ++p)
        if (p->mark == mark) return p->voiced;
    return 0;
}

std::vector<char16_t> VoicedBases(char16_t voiced) {
    std::vector<char16_t> bases;
    // Goes through the whole table, since the voiced column is not in order: 0x8394 stands before
    // 0x834B. The result is empty for a unit that is no voiced kana.
    for (const VoicedPair& v : kVoiced)
        if (v.voiced == voiced) bases.push_back(v.base);
    return bases;
}

std::u16string FoldForSearch(std::string_view sjis) {
    std::u16string units;
    ForEachFoldedUnit(sjis, Fold(), [&](char16_t u) {
        units += u;
        return true;
    });
    return units;
}
