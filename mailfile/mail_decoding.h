// Turns header values and body lines cut from a mail file into Shift_JIS.
#pragma once

#include <string>
#include <string_view>

// Encoded words of any charset the system reads, and raw ISO-2022-JP or 8-bit
// text around them (see header_words.h).
std::string DecodeHeaderText(std::string_view value);
// letter: 'A' none, 'B' base64, 'Q' quoted-printable; then ISO-2022-JP.
std::string DecodeBodyLine(char letter, std::string_view line);
// The same into out (replaced), with scratch for the transfer decoding: both
// reused from line to line.
void DecodeBodyLineInto(char letter, std::string_view line, std::string& out, std::string& scratch);
// The same appended to out.
void AppendDecodedBodyLine(char letter, std::string_view line, std::string& out, std::string& scratch);
