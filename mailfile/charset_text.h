// Text in the charset a mail declares, turned into the program's Shift_JIS
// (characters the code page lacks carried losslessly, see carried_chars.h).
#pragma once

#include <string>
#include <string_view>

namespace charset {

// The codes a text without a (trustworthy) label can be in.
enum class Guess { Ascii, Jis, Utf8, Sjis, Euc, Latin };
// ISO-2022-JP when its escapes are there; UTF-8 when the 8-bit bytes are
// well-formed UTF-8; else EUC-JP or Shift_JIS where the bytes read as
// Japanese; else Latin (windows-1252: "Fr\xF6sche").
Guess GuessJapanese(std::string_view bytes);

// Appends bytes read in the named charset (any case, as a mail writes it).
// The Japanese ones and UTF-8 are read here; others through the system's
// converters. A label that the bytes plainly contradict (escapes of
// ISO-2022-JP, bytes that are not UTF-8) gives way to the guess. An unknown
// or empty label reads the bytes as guessed.
void AppendText(std::string_view charsetName, std::string_view bytes, std::string& out);
std::string Text(std::string_view charsetName, std::string_view bytes);

// Whether bytes are well-formed UTF-8.
bool IsUtf8(std::string_view bytes);

// What AppendText makes of some bytes under a label, known from the label
// alone, for a quick look that must read as it does:
// 7-bit bytes read as ISO-2022-JP or as the ASCII they are.
bool SevenBitReadsAsJisOrAscii(std::string_view charsetName);
// Well-formed UTF-8 with no escape byte reads as UTF-8.
bool Utf8ReadsAsUtf8(std::string_view charsetName);

}  // namespace charset
