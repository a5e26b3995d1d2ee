#include "body_view_text.h"

#include <algorithm>
#include <cstddef>

#include "qt_text.h"

QString BodyViewText(std::string joined) {
    // CR LF and CR become LF in place: no trail byte of Shift_JIS is a break.
    std::size_t to = 0;
    for (std::size_t from = 0; from < joined.size(); ++from) {
        const char c = joined[from];
        if (c == '\r' && from + 1 < joined.size() && joined[from + 1] == '\n') continue;
        joined[to++] = c == '\r' ? '\n' : c;
    }
    joined.resize(to);
    QString text = toolkit::SjisToQString(joined);
    std::string().swap(joined);
    // The memo's document costs some 400 bytes a paragraph. A huge body puts
    // its lines into paragraphs of a few dozen, broken inside by line
    // separators, which show, wrap, select and copy as line breaks do; only
    // the scroll bar then counts a paragraph not yet shown as one line, so
    // ordinary bodies keep a paragraph a line.
    constexpr qsizetype kGroupedFrom = 100'000;
    constexpr int kLinesPerParagraph = 64;
    if (text.count(u'\n') >= kGroupedFrom) {
        int line = 0;
        for (QChar* c = text.data(), *end = c + text.size(); c != end; ++c)
            if (*c == u'\n' && ++line % kLinesPerParagraph != 0) *c = QChar::LineSeparator;
    }
    return text;
}

namespace {

// The memo costs some 400 bytes a line and 4 a character on top of the
// text; past these a body would take gigabytes, so it is not shown.
constexpr std::size_t kMostMemoLines = 1'000'000;
constexpr std::size_t kMostMemoBytes = 128u << 20;

}  // namespace

bool FitsBodyView(std::string_view text) {
    if (text.size() > kMostMemoBytes) return false;
    // A CR inside a decoded line breaks it in the memo too.
    const auto breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') +
                                                 std::count(text.begin(), text.end(), '\r'));
    return breaks < kMostMemoLines;
}

