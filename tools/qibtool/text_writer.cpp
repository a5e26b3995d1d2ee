/*
 * Turns Shift_JIS lines into output bytes and gathers them in a buffer. WriteLine converts first
 * and escapes control characters second, then passes the buffer to the stream once it reaches
 * kFlushAt. Without a stream, Flush does nothing and the text stays in the caller's string.
 */
#include "text_writer.h"

#include "sjis_unicode.h"

namespace qibtool {

namespace {
constexpr std::size_t kFlushAt = 1 << 20;

bool IsHidden(unsigned char c) { return (c < 0x20 && c != '\t' && c != '\n') || c == 0x7F; }
}  // namespace

void AppendVisible(std::string_view bytes, std::string& out) {
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsHidden(c)) {
            out.push_back('^');
            // Flipping bit 6 gives the caret character: ESC 0x1B becomes 0x5B '[', DEL 0x7F
            // becomes 0x3F '?'.
            out.push_back(static_cast<char>(c ^ 0x40));
        } else {
            out.push_back(ch);
        }
    }
}

void TextWriter::WriteLine(std::string_view sjisText) {
    if (!visible_) {
        if (sjis_)
            buffer_.append(sjisText);
        else
            toolkit::AppendSjisToUtf8(sjisText, buffer_);
    } else if (sjis_) {
        AppendVisible(sjisText, buffer_);
    } else {
        // Converted apart from buffer_, because that still holds earlier lines which AppendVisible
        // must not add again.
        scratch_.clear();
        toolkit::AppendSjisToUtf8(sjisText, scratch_);
        AppendVisible(scratch_, buffer_);
    }
    buffer_.push_back('\n');
    if (out_ != nullptr && buffer_.size() >= kFlushAt) Flush();
}

void TextWriter::WriteRaw(std::string_view bytes) {
    if (visible_)
        AppendVisible(bytes, buffer_);
    else
        buffer_.append(bytes);
}

void TextWriter::Flush() {
    if (out_ == nullptr || buffer_.empty()) return;
    out_->write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

}  // namespace qibtool
