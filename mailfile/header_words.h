// Header values as today's mail writes them, turned into the program's
// Shift_JIS: encoded words (RFC 2047) in any charset the system reads, and the
// text around them (raw ISO-2022-JP, or 8-bit bytes in a guessed code).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace headerwords {

// One well-formed "=?charset?letter?text?=".
struct EncodedWord {
    std::string_view charset;  // as written, an RFC 2231 "*language" included
    char letter = 0;           // 'B', 'b', 'Q' or 'q'
    std::string_view text;
};

// Finds the encoded words of one text, left to right. A word needs a closing
// "?=", which is searched for once for all the openings before it, so a text
// full of unclosed words still takes linear time.
class WordFinder {
public:
    explicit WordFinder(std::string_view text) : text_(text) {}
    // The length of the well-formed word at pos (0 when there is none) and
    // the word. pos must not go back between calls.
    std::size_t At(std::size_t pos, EncodedWord& word);

private:
    std::string_view text_;
    // The next close ("?=") and opening ("=?") at or after where each was
    // last searched from.
    std::size_t close_ = 0, closeFrom_ = 0;
    std::size_t open_ = 0, openFrom_ = 0;
    bool closeKnown_ = false, openKnown_ = false;
};

// Appends the word's bytes with its transfer encoding undone (Q: '_' is a space).
void AppendWordBytes(const EncodedWord& word, std::string& out);

// Appends a header value as Shift_JIS. White space between adjacent encoded
// words goes; adjacent words of one charset are joined before their charset
// is read, so a character split between them comes out whole. A word that is
// not well formed stays as written.
void AppendText(std::string_view value, std::string& out);
std::string Text(std::string_view value);

}  // namespace headerwords
