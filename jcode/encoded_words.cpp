// MIME encoded words (RFC 2047) in header values.
#include "codex.h"
#include "uni2sj.h"

namespace codex {
namespace {

inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Case-insensitive comparison of text at pos with an opening "=?charset?".
bool OpeningAt(std::string_view text, std::size_t pos, std::string_view charset) {
    // Needs pos <= text.size(), or the subtraction wraps. The 3 counts "=?" and the closing "?",
    // which keeps the indexes below in range.
    if (text.size() - pos < charset.size() + 3) return false;
    if (text[pos] != '=' || text[pos + 1] != '?' || text[pos + 2 + charset.size()] != '?') return false;
    for (std::size_t k = 0; k < charset.size(); ++k)
        if (LowerAscii(text[pos + 2 + k]) != LowerAscii(charset[k])) return false;
    return true;
}

// The markers all begin with '=', which has no other case, so only the
// places of '=' need a closer look.
bool ContainsIgnoringCase(std::string_view text, std::string_view marker) {
    if (marker.size() > text.size()) return false;
    const std::size_t last = text.size() - marker.size();
    // A find without a hit gives npos, which is above last and ends the loop. The marker must not
    // be empty.
    for (std::size_t i = text.find(marker[0]); i <= last; i = text.find(marker[0], i + 1)) {
        std::size_t k = 1;
        while (k < marker.size() && LowerAscii(text[i + k]) == LowerAscii(marker[k])) ++k;
        if (k == marker.size()) return true;
    }
    return false;
}

}  // namespace

// A letter of ' ' means outside a word; otherwise bytes gather in word and are decoded together at
// "?=". With charset utf-8, openLen is 8, so "=?UTF-8?Q?a=41?=" has its letter at 8, its text from
// 10, and gives "aA".
std::string DecodeEncodedWords(std::string_view text, std::string_view charset) {
    std::string out;
    out.reserve(text.size());
    std::string word;
    char letter = ' ';
    const std::size_t openLen = charset.size() + 3;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // The opening is "=?charset?" + letter + "?".
        if (text[pos] == '=' && text.size() - pos >= openLen + 2 && text[pos + openLen + 1] == '?' &&
            OpeningAt(text, pos, charset)) {
            letter = text[pos + openLen];
            word.clear();
            // Also steps over the '?' after the letter; left in place, it would pass for the end
            // mark in "?Q?=41?=".
            pos += openLen + 2;
            continue;
        }
        if (letter != ' ' && text[pos] == '?' && pos + 1 < text.size() && text[pos + 1] == '=') {
            if (!word.empty()) AppendTransfer(letter, word, out);
            word.clear();
            letter = ' ';
            pos += 2;
            continue;
        }
        (letter != ' ' ? word : out).push_back(text[pos]);
        ++pos;
    }
    // A word still open at the end of the text is decoded as well.
    if (letter != ' ' && !word.empty()) AppendTransfer(letter, word, out);
    return out;
}

// Each step works on the result of the one before. The ISO-2022-JP and EUC-JP steps leave JIS
// escapes in the result, which JisToSjis can convert.
std::string DecodeMimeHeader(std::string_view value) {
    std::string result(value);
    if (ContainsIgnoringCase(result, "=?ISO-2022-JP?")) result = DecodeEncodedWords(result, "iso-2022-jp");
    // EucToJis runs over the whole value, so high bytes outside the words are converted or dropped
    // too.
    if (ContainsIgnoringCase(result, "=?EUC-JP?")) result = EucToJis(DecodeEncodedWords(result, "euc-jp"));
    if (ContainsIgnoringCase(result, "=?SHIFT_JIS?")) result = DecodeEncodedWords(result, "shift_jis");
    if (ContainsIgnoringCase(result, "=?UTF-8?")) result = uni2sj::Utf8ToSjis(DecodeEncodedWords(result, "utf-8"));
    return result;
}

}  // namespace codex
