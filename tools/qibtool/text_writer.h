// Buffered line output, as UTF-8 for a terminal or as the raw Shift_JIS bytes.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace qibtool {

class TextWriter {
public:
    TextWriter(std::ostream& out, bool sjis) : out_(out), sjis_(sjis) {}
    ~TextWriter() { Flush(); }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    void WriteLine(std::string_view sjisText);
    // Bytes written as they are, without conversion or line break.
    void WriteRaw(std::string_view bytes) { buffer_.append(bytes); }
    void Flush();

private:
    std::ostream& out_;
    bool sjis_;
    std::string buffer_;
};

}  // namespace qibtool
