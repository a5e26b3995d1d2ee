/*
 * Header text goes straight to headerwords, while the body functions all end in
 * AppendDecodedBodyLine, which undoes the transfer encoding before converting JIS to Shift_JIS.
 */
#include "mail_decoding.h"

#include "codex.h"
#include "header_words.h"

std::string DecodeHeaderText(std::string_view value) { return headerwords::Text(value); }

std::string DecodeBodyLine(char letter, std::string_view line) {
    std::string decoded, scratch;
    DecodeBodyLineInto(letter, line, decoded, scratch);
    return decoded;
}

void DecodeBodyLineInto(char letter, std::string_view line, std::string& out, std::string& scratch) {
    out.clear();
    AppendDecodedBodyLine(letter, line, out, scratch);
}

void AppendDecodedBodyLine(char letter, std::string_view line, std::string& out, std::string& scratch) {
    // Nothing to undo, so line is converted directly and scratch stays untouched.
    if (letter == 'A') {
        codex::AppendJisToSjis(line, out);
        return;
    }
    // Reused between calls: leftovers of an earlier line would be converted again into out.
    scratch.clear();
    codex::AppendTransfer(letter, line, scratch);
    codex::AppendJisToSjis(scratch, out);
}
