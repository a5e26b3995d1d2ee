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
    return Step(line);
}

bool BodyStartFinder::IsBodyStart(std::string_view line, char& encodingLetter) {
    ReadEncodingLine(line, encodingLetter);
    return Step(line);
}

bool BodyStartFinder::Step(std::string_view line) {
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

namespace {

// Where the body starts; letter gets the encoding. Without a start found,
// the body is every line from the first.
template <typename Fields>
std::size_t FindBodyStart(std::string_view text, Fields& fields) {
    BodyStartFinder finder;
    toolkit::LineCursor cursor(text);
    std::string_view line;
    while (cursor.Next(line))
        if (finder.IsBodyStart(line, fields)) return cursor.LineStart();
    return 0;
}

// Calls onLine with each undecoded body line from start. The body ends at the
// first line that holds a mark. No mark holds a line break, so the first mark
// anywhere after the start is in that line: a few searches of the whole body
// instead of three of every line.
template <typename OnLine>
void ForEachRawBodyLine(std::string_view text, std::size_t start, std::size_t end, OnLine&& onLine) {
    toolkit::LineCursor cursor(text, start);
    std::string_view line;
    while (cursor.Next(line) && cursor.LineStart() + line.size() <= end) onLine(line);
}

}  // namespace

std::size_t FindBodyEnd(std::string_view text, std::size_t from) { return FirstMark(text, from); }

BodyPlace FindBodyPlace(std::string_view text, bool withEnd) {
    BodyPlace place;
    place.start = FindBodyStart(text, place.encodingLetter);
    place.end = withEnd ? FirstMark(text, place.start) : text.size();
    return place;
}

void AppendBodyLines(std::string_view text, std::size_t from, std::size_t end, char encodingLetter, std::string& out,
                     std::string& scratch) {
    ForEachRawBodyLine(text, from, end, [&](std::string_view line) {
        AppendDecodedBodyLine(encodingLetter, line, out, scratch);
        out += '\n';
    });
}

void AppendBodyText(std::string_view fileText, std::string& out, std::string& scratch) {
    const std::string_view text = toolkit::TextBeforeNul(fileText);
    const BodyPlace place = FindBodyPlace(text);
    AppendBodyLines(text, place.start, place.end, place.encodingLetter, out, scratch);
}

void ForEachBodyLine(std::string_view fileText, MailHeaderFields& fields,
                     const std::function<void(std::string_view)>& onLine) {
    const std::string_view text = toolkit::TextBeforeNul(fileText);
    fields = MailHeaderFields();
    const std::size_t start = FindBodyStart(text, fields);
    std::string decoded, scratch;
    ForEachRawBodyLine(text, start, FirstMark(text, start), [&](std::string_view line) {
        DecodeBodyLineInto(fields.EncodingLetter, line, decoded, scratch);
        onLine(decoded);
    });
}
