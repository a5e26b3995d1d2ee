// Splitting text into lines the way mail and read-me files are split.
#pragma once

#include <cstring>
#include <istream>
#include <string>
#include <string_view>

namespace toolkit {

// Watches a text that grows at its end for the first empty line (as
// ForEachLine splits it) or the NUL that ends the text: once either is seen,
// every line before it is settled and nothing after it can change them.
// Each call looks only at what the last one did not settle.
class HeadEndScan {
public:
    bool Settled(std::string_view text) {
        while (pos_ < text.size()) {
            const char c = text[pos_];
            if (c == '\0') return true;
            if (c == '\r' || c == '\n') {
                if (atLineStart_) return true;  // a break right after a break: an empty line
                if (c == '\r') {
                    if (pos_ + 1 == text.size()) return false;  // CR alone or the start of CR LF
                    if (text[pos_ + 1] == '\n') ++pos_;
                }
                atLineStart_ = true;
            } else {
                atLineStart_ = false;
            }
            ++pos_;
        }
        return false;
    }

private:
    std::size_t pos_ = 0;
    bool atLineStart_ = true;  // a text that starts with a break starts with an empty line
};

// Hands out a text's lines one at a time; breaks are CR LF, a lone LF or a
// lone CR, and a final break adds no empty line. A cursor may start at any
// offset where a line starts.
class LineCursor {
public:
    explicit LineCursor(std::string_view text, std::size_t from = 0) : text_(text), start_(from) {}

    // The next line, or false when the text has no more.
    bool Next(std::string_view& line) {
        const std::size_t n = text_.size();
        if (start_ >= n) return false;
        // Where the next LF and the next CR are (n: none left). Each is
        // searched again only once passed, so every byte is scanned once for each.
        if (lf_ < start_ || lf_ == kUnknown) lf_ = Find('\n');
        if (cr_ < start_ || cr_ == kUnknown) cr_ = Find('\r');
        const std::size_t end = lf_ < cr_ ? lf_ : cr_;
        line = text_.substr(start_, end - start_);
        lineStart_ = start_;
        start_ = end == n ? n : end + ((end == cr_ && end + 1 < n && text_[end + 1] == '\n') ? 2 : 1);
        return true;
    }

    // Where the line last handed out starts in the text.
    std::size_t LineStart() const { return lineStart_; }

private:
    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);

    std::size_t Find(char c) const {
        const char* p = text_.data();
        const void* hit = std::memchr(p + start_, c, text_.size() - start_);
        return hit != nullptr ? static_cast<std::size_t>(static_cast<const char*>(hit) - p) : text_.size();
    }

    std::string_view text_;
    std::size_t start_;
    std::size_t lineStart_ = 0;
    std::size_t lf_ = kUnknown;
    std::size_t cr_ = kUnknown;
};

// Calls onLine for each line, split as LineCursor splits.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine&& onLine) {
    LineCursor cursor(text);
    std::string_view line;
    while (cursor.Next(line)) onLine(line);
}

// The same lines as ForEachLine on everything the stream holds, read in
// chunks so that only the unfinished last line is kept between reads.
template <typename OnLine>
void ForEachLineIn(std::istream& in, std::size_t chunkSize, OnLine&& onLine) {
    std::string buffer;  // grows only for a line longer than a chunk
    std::size_t kept = 0;  // bytes of the unfinished line at the start of buffer
    for (;;) {
        if (buffer.size() < kept + chunkSize) buffer.resize(kept + chunkSize);
        in.read(buffer.data() + kept, static_cast<std::streamsize>(chunkSize));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0) break;
        const std::string_view text(buffer.data(), kept + got);
        // A CR at the very end may be the first half of a CR LF.
        const std::size_t end = text.back() == '\r' ? text.size() - 1 : text.size();
        // The kept part holds no break but perhaps a final CR, so only the new
        // bytes and that one need searching; a long line stays linear.
        const std::size_t from = kept > 0 ? kept - 1 : 0;
        std::size_t lastBreak = std::string_view::npos;
        if (end > from) {
            const std::size_t found = text.substr(from, end - from).find_last_of("\r\n");
            if (found != std::string_view::npos) lastBreak = from + found;
        }
        if (lastBreak == std::string_view::npos) {
            kept = text.size();
            continue;
        }
        ForEachLine(text.substr(0, lastBreak + 1), onLine);
        kept = text.size() - (lastBreak + 1);
        std::memmove(buffer.data(), buffer.data() + lastBreak + 1, kept);
    }
    ForEachLine(std::string_view(buffer.data(), kept), onLine);
}

}  // namespace toolkit
