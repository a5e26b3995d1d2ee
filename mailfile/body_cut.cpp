#include "body_cut.h"

#include <string.h>

#include <algorithm>
#include <iterator>

#include "mail_decoding.h"
#include "text_file.h"
#include "text_lines.h"

namespace {

constexpr std::string_view kBoundaryStart = "------=_NextPart";
// A body line that holds one of these ends the body.
constexpr std::string_view kMarks[] = {"Content-Type", "MS_Mac_OE", "NextPart"};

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

namespace {

// Where needle first starts in text at or after from; npos when it does not.
std::size_t FindBytes(std::string_view text, std::size_t from, std::string_view needle) {
#if defined(__GLIBC__) || defined(__APPLE__) || defined(__FreeBSD__)
    // The C library's search skips ahead far better than a search that stops
    // at every byte like the needle's first.
    const void* hit = ::memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
    return hit != nullptr ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : std::string_view::npos;
#else
    return text.find(needle, from);
#endif
}

// Where the first mark after from starts; the text's size when none does.
std::size_t FirstMark(std::string_view text, std::size_t from) {
    std::size_t first = text.size();
    for (const std::string_view mark : kMarks) first = std::min(first, FindBytes(text, from, mark));
    return first;
}

}  // namespace

bool EndsBody(std::string_view line) {
    return std::any_of(std::begin(kMarks), std::end(kMarks), [line](std::string_view mark) { return Contains(line, mark); });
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
    // The body ends at the first line that holds a mark. No mark holds a line
    // break, so the first mark anywhere after the start is in that line: a
    // few searches of the whole body instead of three of every line.
    const std::size_t end = FirstMark(text, bodyStart);
    toolkit::LineCursor cursor(text, bodyStart);
    std::string_view line;
    std::string decoded, scratch;
    while (cursor.Next(line) && cursor.LineStart() + line.size() <= end) {
        DecodeBodyLineInto(fields.EncodingLetter, line, decoded, scratch);
        onLine(decoded);
    }
}
