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

private:
    // "state + 1" on an empty line moves BoundarySeen to Scanning, Scanning to
    // BlankSeen, and BlankSeen to the start of the body.
    enum State : int { BoundarySeen = -1, Scanning = 0, BlankSeen = 1 };
    int state_ = Scanning;
};

// A line that ends the body: a part's header or boundary.
bool EndsBody(std::string_view line);

// Calls onLine with each decoded body line of the text, in order, keeping none
// of them; fields gets the header values. A text with no body calls it never.
void ForEachBodyLine(std::string_view fileText, MailHeaderFields& fields,
                     const std::function<void(std::string_view)>& onLine);
