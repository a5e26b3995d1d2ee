// Buffered line output, as UTF-8 for a terminal or as the raw Shift_JIS bytes.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace qibtool {

// Appends the bytes with C0 controls other than TAB and LF, and DEL, in caret
// notation (ESC as ^[, CR as ^M, DEL as ^?), so a terminal shows them instead
// of obeying them. Lead and trail bytes of Shift_JIS and UTF-8 never fall in
// these ranges.
void AppendVisible(std::string_view bytes, std::string& out);

class TextWriter {
public:
    // visibleControls: write control characters as AppendVisible does (for a
    // terminal); otherwise the bytes pass as they are.
    TextWriter(std::ostream& out, bool sjis, bool visibleControls = false)
        : out_(&out), sjis_(sjis), visible_(visibleControls), buffer_(own_) {}
    // Lines appended to into, kept there: nothing is written.
    TextWriter(std::string& into, bool sjis, bool visibleControls = false)
        : sjis_(sjis), visible_(visibleControls), buffer_(into) {}
    ~TextWriter() { Flush(); }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    void WriteLine(std::string_view sjisText);
    // Bytes written without conversion or line break.
    void WriteRaw(std::string_view bytes);
    void Flush();

private:
    std::ostream* out_ = nullptr;
    bool sjis_;
    bool visible_;
    std::string own_;
    std::string& buffer_;
    std::string scratch_;
};

}  // namespace qibtool
