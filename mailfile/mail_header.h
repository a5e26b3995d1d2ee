// The four header values of a mail: the lines the reader looks at before the
// header's end, and the same reading straight from a file's text for the scan.
#pragma once

#include <string>
#include <string_view>

struct MailHeaderFields {
    std::string Subject;
    std::string FromName;
    std::string FromAddress;
    double Date = 0;  // Japan Standard Time; 0 when the file has no date
    // 'A' none, 'B' base64, 'Q' quoted-printable: how the body is encoded.
    char EncodingLetter = 'A';
};

// What one whole field ("Name: value", unfolded) sets: From, Subject, Date and
// Content-Transfer-Encoding, the name in any case, white space allowed before
// the colon.
void ReadHeaderLine(std::string_view line, MailHeaderFields& fields);
// The same for the encoding letter alone: no value is decoded.
void ReadEncodingLine(std::string_view line, char& encodingLetter);

// Every field from the lines before the file's first empty line (or before
// the NUL that ends its text), exactly as a header-only load sets them. A
// line that starts with white space continues the field before it; of two
// fields of one name the later wins. Starts from empty fields; their buffers
// are reused.
void ReadHeaderFields(std::string_view fileText, MailHeaderFields& fields);
