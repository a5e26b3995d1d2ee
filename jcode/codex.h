// Mail encodings to Shift_JIS: MIME encoded words, base64, quoted-printable,
// ISO-2022-JP and EUC-JP. Pure functions; they never fail and never read past
// their input.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace codex {

// The value of each letter of the base64 alphabet; 0xFF for every other byte ('=' too).
constexpr std::array<unsigned char, 256> Base64Values() {
    std::array<unsigned char, 256> v{};
    for (auto& x : v) x = 0xFF;
    for (int i = 0; i < 26; ++i) {
        v['A' + i] = static_cast<unsigned char>(i);
        v['a' + i] = static_cast<unsigned char>(26 + i);
    }
    for (int i = 0; i < 10; ++i) v['0' + i] = static_cast<unsigned char>(52 + i);
    v['+'] = 62;
    v['/'] = 63;
    return v;
}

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
