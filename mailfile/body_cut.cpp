#include "body_cut.h"

#include "mail_decoding.h"
#include "text_file.h"
#include "text_lines.h"

namespace {

constexpr std::string_view kBoundaryStart = "------=_NextPart";

bool Contains(std::string_view line, std::string_view part) { return line.find(part) != std::string_view::npos; }

}  // namespace

bool BodyStartFinder::IsBodyStart(std::string_view line, MailHeaderFields& fields) {
    ReadHeaderLine(line, fields);
    if (line.empty()) return ++state_ == 2;
    if (state_ == BlankSeen) {
        if (line.starts_with(kBoundaryStart))
            state_ = BoundarySeen;
        else if (Contains(line, "MS_Mac_OE"))
            state_ = Scanning;
        else
            return true;
    } else if (state_ == BoundarySeen && line.starts_with(kBoundaryStart)) {
        state_ = Scanning;
    }
    return false;
}

bool EndsBody(std::string_view line) {
    return Contains(line, "Content-Type") || Contains(line, "MS_Mac_OE") || Contains(line, "NextPart");
}

void ForEachBodyLine(std::string_view fileText, MailHeaderFields& fields,
                     const std::function<void(std::string_view)>& onLine) {
    const std::string_view text = toolkit::TextBeforeNul(fileText);
    fields = MailHeaderFields();
    // Without a start found, the body is every line from the first.
    std::size_t bodyStart = 0;
    {
        BodyStartFinder finder;
        toolkit::LineCursor cursor(text);
        std::string_view line;
        while (cursor.Next(line)) {
            if (finder.IsBodyStart(line, fields)) {
                bodyStart = cursor.LineStart();
                break;
            }
        }
    }
    toolkit::LineCursor cursor(text, bodyStart);
    std::string_view line;
    std::string decoded, scratch;
    while (cursor.Next(line) && !EndsBody(line)) {
        DecodeBodyLineInto(fields.EncodingLetter, line, decoded, scratch);
        onLine(decoded);
    }
}
