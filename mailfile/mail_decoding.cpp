#include "mail_decoding.h"

#include "codex.h"

std::string DecodeHeaderText(std::string_view value) { return codex::JisToSjis(codex::DecodeMimeHeader(value)); }

std::string DecodeBodyLine(char letter, std::string_view line) {
    if (letter == 'A') return codex::JisToSjis(line);
    std::string decoded;
    codex::AppendTransfer(letter, line, decoded);
    return codex::JisToSjis(decoded);
}
