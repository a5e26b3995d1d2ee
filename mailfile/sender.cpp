#include "sender.h"

#include "charset_text.h"
#include "header_words.h"
#include "sjis_unicode.h"

namespace {

constexpr std::string_view kNoName = "No Name";

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimWhite(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

// How many bytes from i form one character that may hide ASCII bytes: a
// Shift_JIS double-byte character (its second byte can be '\\'), or a run of
// ISO-2022-JP two-byte or kana text (up to the next escape), where '"', '('
// and '\\' are halves of characters.
std::size_t CharLength(std::string_view v, std::size_t i, bool sjis) {
    const auto b = static_cast<unsigned char>(v[i]);
    if (b == 0x1B && i + 2 < v.size() && (v[i + 1] == '$' || (v[i + 1] == '(' && v[i + 2] == 'I'))) {
        const std::size_t next = v.find('\x1b', i + 1);
        return (next == std::string_view::npos ? v.size() : next) - i;
    }
    if (sjis && toolkit::IsSjisLeadByte(b) && i + 1 < v.size()) return 2;
    return 1;
}

// ASCII that never starts or ends anything inside quotes or a comment.
bool IsOrdinary(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x20 && b < 0x7F && c != '"' && c != '(' && c != ')' && c != '\\';
}

// Reads the quoted string or comment whose opening is at i, its quoted pairs
// undone, into out; returns the index after its close, or npos (out as it
// was) when it is never closed. Comments nest.
std::size_t ReadDelimited(std::string_view v, std::size_t i, bool sjis, std::string& out) {
    const char open = v[i];
    const char close = open == '"' ? '"' : ')';
    const std::size_t kept = out.size();
    int depth = 1;
    for (++i; i < v.size();) {
        const char c = v[i];
        if (c == '\\' && i + 1 < v.size()) {
            const std::size_t n = CharLength(v, i + 1, sjis);
            out.append(v.substr(i + 1, n));
            i += 1 + n;
            continue;
        }
        if (c == close && --depth == 0) return i + 1;
        if (open == '(' && c == '(') ++depth;
        // A run of bytes that are nothing special goes at once.
        std::size_t n = CharLength(v, i, sjis);
        while (i + n < v.size() && IsOrdinary(v[i + n])) ++n;
        out.append(v.substr(i, n));
        i += n;
    }
    out.resize(kept);
    return std::string_view::npos;
}

// The decoded name, trimmed of white space and of quotes around it.
void SetName(std::string_view raw, std::string& name) {
    name.clear();
    headerwords::AppendText(raw, name);
    std::string_view trimmed = TrimWhite(name);
    while (trimmed.size() >= 2 && (trimmed.front() == '"' || trimmed.front() == '\'') && trimmed.back() == trimmed.front())
        trimmed = TrimWhite(trimmed.substr(1, trimmed.size() - 2));
    if (trimmed.empty()) {
        name.assign(kNoName);
        return;
    }
    const std::size_t from = static_cast<std::size_t>(trimmed.data() - name.data());
    name.erase(from + trimmed.size());
    name.erase(0, from);
}

struct Scratch {
    std::string phrase;   // the display name: words, quoted strings' text and white space
    std::string quoted;   // the quoted strings' text alone
    std::string bare;     // the words and white space outside quotes and comments
    std::string comment;  // the first comment's text
    std::string group;    // a group's name
};

}  // namespace

void ReadSender(std::string_view value, std::string& name, std::string& address) {
    thread_local Scratch s;
    s.phrase.clear();
    s.quoted.clear();
    s.bare.clear();
    s.comment.clear();
    s.group.clear();
    const bool sjis = charset::GuessJapanese(value) == charset::Guess::Sjis;
    headerwords::WordFinder finder(value);
    headerwords::EncodedWord word;
    std::string_view angle;
    bool haveAngle = false, haveComment = false, inGroup = false;
    bool quotesBroken = false, commentsBroken = false;  // one unclosed: the rest are plain text
    bool haveText = false;  // anything but white space in the phrase
    const auto hasContent = [&] { return haveAngle || haveText || haveComment; };
    const auto addText = [&](std::string_view text) {
        if (haveAngle) return;  // the display name comes before the address
        s.phrase.append(text);
        s.bare.append(text);
        if (!haveText) haveText = !TrimWhite(text).empty();
    };

    const std::size_t n = value.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = value[i];
        if (c == '"' && !quotesBroken) {
            const std::size_t kept = s.phrase.size();
            const std::size_t end = ReadDelimited(value, i, sjis, s.phrase);
            if (end != std::string_view::npos) {
                if (haveAngle) {
                    s.phrase.resize(kept);
                } else {
                    const std::string_view text = std::string_view(s.phrase).substr(kept);
                    s.quoted.append(text);
                    if (!haveText) haveText = !TrimWhite(text).empty();
                }
                i = end;
                continue;
            }
            quotesBroken = true;
            ++i;  // a lone quote is dropped
            continue;
        }
        if (c == '(' && !commentsBroken) {
            const std::size_t kept = s.comment.size();
            const std::size_t end = ReadDelimited(value, i, sjis, s.comment);
            if (end != std::string_view::npos) {
                if (haveComment) s.comment.resize(kept);
                haveComment = true;
                i = end;
                continue;
            }
            commentsBroken = true;
        } else if (c == '<' && !haveAngle) {
            const std::size_t gt = value.find('>', i + 1);
            // Cut short, the address runs to the end; a lone '<' at the end is nothing.
            const std::string_view inside = value.substr(i + 1, gt == std::string_view::npos ? n : gt - i - 1);
            if (gt != std::string_view::npos || !TrimWhite(inside).empty()) {
                angle = inside;
                haveAngle = true;
                i = gt == std::string_view::npos ? n : gt + 1;
                continue;
            }
            ++i;
            continue;
        } else if (c == '>') {
            ++i;
            continue;
        } else if (c == ':' && !inGroup && !haveAngle) {
            s.group.assign(s.phrase);
            s.phrase.clear();
            s.quoted.clear();
            s.bare.clear();
            s.comment.clear();
            haveComment = haveText = false;
            inGroup = true;
            ++i;
            continue;
        } else if (c == ',' || c == ';') {
            if (hasContent() || (c == ';' && inGroup)) break;
            ++i;
            continue;
        } else if (c == '=') {
            // A word whole, so that what its text holds (':' ',' '"' in a Q
            // word) is not read as the value's own.
            if (const std::size_t length = finder.At(i, word); length != 0) {
                addText(value.substr(i, length));
                i += length;
                continue;
            }
        }
        const std::size_t length = CharLength(value, i, sjis);
        addText(value.substr(i, length));
        i += length;
    }

    if (haveAngle) {
        address.assign(TrimWhite(angle));
        SetName(!TrimWhite(s.phrase).empty() ? std::string_view(s.phrase) : std::string_view(s.comment), name);
        return;
    }
    const std::string_view bare = TrimWhite(s.bare);
    if (bare.empty() && inGroup && !hasContent()) {
        // An empty group: its name is all there is.
        address.clear();
        SetName(s.group, name);
        return;
    }
    // A word without '@' that holds an encoded word is a name without an address.
    if (bare.find('@') == std::string_view::npos && bare.find("=?") != std::string_view::npos) {
        address.clear();
        SetName(s.phrase, name);
        return;
    }
    address.assign(bare);
    SetName(haveComment && !TrimWhite(s.comment).empty() ? std::string_view(s.comment) : std::string_view(s.quoted), name);
}
