#include "text_writer.h"

#include "sjis_unicode.h"

namespace qibtool {

namespace {
constexpr std::size_t kFlushAt = 1 << 20;
}

void TextWriter::WriteLine(std::string_view sjisText) {
    if (sjis_)
        buffer_.append(sjisText);
    else
        toolkit::AppendSjisToUtf8(sjisText, buffer_);
    buffer_.push_back('\n');
    if (buffer_.size() >= kFlushAt) Flush();
}

void TextWriter::Flush() {
    if (buffer_.empty()) return;
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

}  // namespace qibtool
