/*
 * Converts the text to UTF-8 and builds the name one character at a time in a string of its own,
 * so the final trimming cannot touch what out already holds.
 */
#include "safe_file_name.h"

#include <cstring>

#include "sjis_unicode.h"

void AppendSafeFileName(std::string_view sjis, std::size_t maxBytes, std::string& out) {
    const std::string utf8 = toolkit::SjisToUtf8(sjis);
    std::string name;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone gives the length: 0xE3 starts three bytes.
        const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        const std::string_view ch = std::string_view(utf8).substr(i, length);
        i += length;
        // C0 and C1 controls, DEL, line and paragraph separators, bidirectional marks and overrides.
        const bool c1 = ch.size() == 2 && b == 0xC2 && static_cast<unsigned char>(ch[1]) < 0xA0;
        const bool control = b < 0x20 || b == 0x7F || c1 || ch == "\u2028" || ch == "\u2029" ||
                             ch == "\u200E" || ch == "\u200F" || ch == "\u061C" ||
                             (ch >= "\u202A" && ch <= "\u202E") || (ch >= "\u2066" && ch <= "\u2069");
        const bool refused = ch.size() == 1 && std::strchr("/\\:*?\"<>|", ch[0]) != nullptr;
        std::string_view piece = control || refused ? std::string_view("_") : ch;
        // Looks at what was kept, so in ". a" the space goes too, leaving "a".
        if (piece == " " && (name.empty() || name.back() == ' ')) continue;  // no leading or doubled spaces
        if (piece == "." && name.empty()) continue;
        // With maxBytes 4, a second three-byte character would make 6, so the name ends at 3.
        if (name.size() + piece.size() > maxBytes) break;
        name += piece;
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    // A text of dots alone appends nothing.
    out += name;
}
