// Mail encodings to Shift_JIS: MIME encoded words, base64, quoted-printable,
// ISO-2022-JP and EUC-JP. Pure functions; they never fail and never read past
// their input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace codex {

std::string DecodeBase64(std::string_view text);
std::string DecodeQuotedPrintable(std::string_view text);
// 'B'/'b' base64, 'Q'/'q' quoted-printable, anything else unchanged.
std::string DecodeTransfer(char letter, std::string_view text);
std::string DecodeEncodedWords(std::string_view text, std::string_view charset);
std::string DecodeMimeHeader(std::string_view value);

std::string JisToSjis(std::string_view text);
std::string EucToJis(std::string_view text);
std::string JisPairToSjis(std::string_view pair);
uint16_t JisCodeToSjis(uint16_t jis);
std::string HalfKanaToFull(unsigned char halfKana);

// Appending forms for loops that decode many lines into one buffer.
void AppendBase64(std::string_view text, std::string& out);
void AppendQuotedPrintable(std::string_view text, std::string& out);
void AppendTransfer(char letter, std::string_view text, std::string& out);
void AppendJisToSjis(std::string_view text, std::string& out);
void AppendEucToJis(std::string_view text, std::string& out);

}  // namespace codex
