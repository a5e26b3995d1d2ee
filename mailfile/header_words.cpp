#include "header_words.h"

#include "ascii_case.h"
#include "charset_text.h"
#include "codex.h"

namespace headerwords {
namespace {

// Longer than any charset's name (and than charset_text reads): no word.
constexpr std::size_t kLongestCharset = 64;

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool AllWhite(std::string_view text) {
    for (char c : text)
        if (!IsWhite(c)) return false;
    return true;
}

// Plain ASCII without escapes: appended as it is.
bool IsPlain(std::string_view text) {
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || b == 0x1B) return false;
    }
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The charset without its RFC 2231 language, for telling adjacent words of
// one charset.
std::string_view WithoutLanguage(std::string_view charset) { return charset.substr(0, charset.find('*')); }

bool SameCharset(std::string_view a, std::string_view b) {
    return toolkit::EqualsIgnoringAsciiCase(WithoutLanguage(a), WithoutLanguage(b));
}

// The label text outside encoded words is read in: what the whole value's
// bytes look like, so that a short stretch is not guessed on its own.
std::string_view GuessedLabel(std::string_view value) {
    switch (charset::GuessJapanese(value)) {
        case charset::Guess::Jis: return "iso-2022-jp";
        case charset::Guess::Utf8: return "utf-8";
        case charset::Guess::Sjis: return "shift_jis";
        case charset::Guess::Euc: return "euc-jp";
        case charset::Guess::Latin: return "windows-1252";
        case charset::Guess::Ascii: break;
    }
    return "us-ascii";
}

// Encoded words of one charset waiting to be read together.
struct PendingWords {
    std::string_view charset;
    std::string bytes;
    bool any = false;

    void Flush(std::string& out) {
        if (!any) return;
        charset::AppendText(charset, bytes, out);
        bytes.clear();
        any = false;
    }
};

}  // namespace

std::size_t WordFinder::At(std::size_t pos, EncodedWord& word) {
    const std::string_view t = text_;
    if (pos + 1 >= t.size() || t[pos] != '=' || t[pos + 1] != '?') return 0;
    const std::size_t charsetStart = pos + 2;
    std::size_t q = charsetStart;
    while (q < t.size() && q - charsetStart <= kLongestCharset) {
        const auto b = static_cast<unsigned char>(t[q]);
        if (b == '?' || b <= ' ' || b >= 0x7F) break;
        ++q;
    }
    if (q == charsetStart || q + 2 >= t.size() || t[q] != '?' || t[q + 2] != '?') return 0;
    const char letter = t[q + 1];
    if (letter != 'B' && letter != 'b' && letter != 'Q' && letter != 'q') return 0;
    const std::size_t textStart = q + 3;
    // Both searches move only forward: the last answer holds while it lies ahead.
    if (!closeKnown_ || textStart < closeFrom_ || (close_ != std::string_view::npos && close_ < textStart)) {
        close_ = t.find("?=", textStart);
        closeFrom_ = textStart;
        closeKnown_ = true;
    }
    if (close_ == std::string_view::npos) return 0;
    if (!openKnown_ || textStart < openFrom_ || (open_ != std::string_view::npos && open_ < textStart)) {
        open_ = t.find("=?", textStart);
        openFrom_ = textStart;
        openKnown_ = true;
    }
    // Another word's opening inside the text: this one was never closed. (A
    // base64 pad just before the close makes "=?" with it, which is no opening.)
    if (open_ != std::string_view::npos && open_ + 1 < close_) return 0;
    word.charset = t.substr(charsetStart, q - charsetStart);
    word.letter = letter;
    word.text = t.substr(textStart, close_ - textStart);
    return close_ + 2 - pos;
}

void AppendWordBytes(const EncodedWord& word, std::string& out) {
    if (word.letter == 'B' || word.letter == 'b') {
        codex::AppendBase64(word.text, out);
        return;
    }
    const std::string_view t = word.text;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '_') {
            out.push_back(' ');
        } else if (c == '=' && i + 2 < t.size() && HexValue(t[i + 1]) >= 0 && HexValue(t[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(t[i + 1]) * 16 + HexValue(t[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
}

void AppendText(std::string_view value, std::string& out) {
    thread_local PendingWords pending;
    pending.bytes.clear();
    pending.any = false;
    std::string_view rawLabel;  // worked out at the first stretch that needs it
    const auto appendRaw = [&](std::string_view raw) {
        if (raw.empty()) return;
        if (IsPlain(raw)) {
            out.append(raw);
            return;
        }
        if (rawLabel.empty()) rawLabel = GuessedLabel(value);
        charset::AppendText(rawLabel, raw, out);
    };

    WordFinder finder(value);
    EncodedWord word;
    std::size_t rawStart = 0;
    for (std::size_t at = value.find("=?"); at != std::string_view::npos; at = value.find("=?", at + 1)) {
        const std::size_t length = finder.At(at, word);
        if (length == 0) continue;
        const std::string_view raw = value.substr(rawStart, at - rawStart);
        if (!(pending.any && AllWhite(raw))) {
            pending.Flush(out);
            appendRaw(raw);
        }
        if (pending.any && !SameCharset(pending.charset, word.charset)) pending.Flush(out);
        if (!pending.any) {
            pending.charset = word.charset;
            pending.any = true;
        }
        AppendWordBytes(word, pending.bytes);
        rawStart = at + length;
        at = rawStart - 1;
    }
    pending.Flush(out);
    appendRaw(value.substr(rawStart));
}

std::string Text(std::string_view value) {
    std::string out;
    AppendText(value, out);
    return out;
}

}  // namespace headerwords
