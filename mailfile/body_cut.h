// Where a mail's body starts and ends, and its decoded lines straight from
// the file's text: the same lines a full load of the reader keeps.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "mail_header.h"

// The first pass over a mail's lines: reads the header values and finds the
// line where the body starts (after the header's empty line, past the parts'
// preambles).
class BodyStartFinder {
public:
    // Feeds the next line; true when the body starts at this line.
    bool IsBodyStart(std::string_view line, MailHeaderFields& fields);
    // The same reading only the encoding letter of the line.
    bool IsBodyStart(std::string_view line, char& encodingLetter);

private:
    // "state + 1" on an empty line moves BoundarySeen to Scanning, Scanning to
    // BlankSeen, and BlankSeen to the start of the body.
    enum State : int { BoundarySeen = -1, Scanning = 0, BlankSeen = 1 };
    int state_ = Scanning;

    bool Step(std::string_view line);
};

// A line that ends the body: a part's header or boundary.
bool EndsBody(std::string_view line);

// Where a mail's body lies in its text (cut at its NUL) and how it is
// encoded, without decoding any header value. The body's lines are those
// that start at start and end at or before end.
struct BodyPlace {
    std::size_t start = 0;
    std::size_t end = 0;  // where the first mark after start begins, or the text's size
    char encodingLetter = 'A';
};
// With withEnd false, end is the text's size: the marks are not looked for.
BodyPlace FindBodyPlace(std::string_view text, bool withEnd = true);
// Where the first mark at or after from begins; the text's size when none does.
std::size_t FindBodyEnd(std::string_view text, std::size_t from);

// Appends each decoded body line of the text (cut at its NUL) and a line feed
// after it: the body as the body view shows it. scratch is for the transfer
// decoding.
void AppendBodyText(std::string_view fileText, std::string& out, std::string& scratch);
// The same for the lines of text (cut at its NUL) from the line start from
// that end at or before end.
void AppendBodyLines(std::string_view text, std::size_t from, std::size_t end, char encodingLetter, std::string& out,
                     std::string& scratch);

// Calls onLine with each decoded body line of the text, in order, keeping none
// of them; fields gets the header values. A text with no body calls it never.
void ForEachBodyLine(std::string_view fileText, MailHeaderFields& fields,
                     const std::function<void(std::string_view)>& onLine);
