// The four header values of a mail, read from the file's text before the
// header's end.
#pragma once

#include <string>
#include <string_view>

struct MailHeaderFields {
    std::string Subject;
    std::string FromName;
    std::string FromAddress;
    double Date = 0;  // Japan Standard Time; 0 when the file has no date
};

// Every field from the lines before the file's first empty line (or before
// the NUL that ends its text), exactly as a header-only load sets them: From,
// Subject and Date, the name in any case, white space allowed before the
// colon. A line that starts with white space continues the field before it;
// of two fields of one name the later wins. Starts from empty fields; their buffers
// are reused.
void ReadHeaderFields(std::string_view fileText, MailHeaderFields& fields);
