#include "mail_decoding.h"

#include "codex.h"

std::string DecodeHeaderText(std::string_view value) { return codex::JisToSjis(codex::DecodeMimeHeader(value)); }

std::string DecodeBodyLine(char letter, std::string_view line) {
    if (letter == 'A') return codex::JisToSjis(line);
    std::string decoded;
    codex::AppendTransfer(letter, line, decoded);
    return codex::JisToSjis(decoded);
}

void DecodeBodyLineInto(char letter, std::string_view line, std::string& out, std::string& scratch) {
    out.clear();
    if (letter == 'A') {
        codex::AppendJisToSjis(line, out);
        return;
    }
    scratch.clear();
    codex::AppendTransfer(letter, line, scratch);
    codex::AppendJisToSjis(scratch, out);
}
