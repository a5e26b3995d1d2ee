#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "codex.h"
#include "uni2sj.h"

namespace {

// One 10 MB line of everything the decoders react to: NUL and 0xFF, escapes
// (one of them unknown), shift-out and shift-in, encoded words of all four
// charsets (one never closed), EUC-JP pairs, overlong and cut UTF-8, and
// quoted-printable escapes; it ends in a cut UTF-8 sequence and an opening "=?".
std::string BigLine() {
    static constexpr char kChunk[] =
        "\0\xFF=?ISO-2022-JP?B?GyRCJEgbKEI=?= =?euc-jp?B?pKI=?=\x1B$B$\"\x1B$Z\x1B(I1\x0E"
        "2\x0F\x1B(B=?UTF-8?Q?=E3=81=82?==?shift_jis?q?=82=A0 \xA4\xA2\xE3\x81\x82\xC1\x81\x80\xE3\x81"
        "a\xF0\x9F\x98"
        "b=3D=4";
    const std::string_view chunk(kChunk, sizeof kChunk - 1);
    std::string line;
    line.reserve(10'000'010);
    while (line.size() < 10'000'000) line.append(chunk);
    line.append("\xE3\x81=?");
    return line;
}

}  // namespace

TEST(BigInput, EveryDecoderReturnsOnATenMegabyteLine) {
    const std::string line = BigLine();
    const std::size_t n = line.size();
    const std::string_view cutUtf8 = std::string_view(line).substr(0, n - 2);

    EXPECT_LE(codex::DecodeBase64(line).size(), n / 4 * 3 + 2);
    EXPECT_LE(codex::DecodeQuotedPrintable(line).size(), n);
    EXPECT_EQ(codex::DecodeTransfer('A', line).size(), n);
    for (std::string_view charset : {"iso-2022-jp", "euc-jp", "shift_jis", "utf-8"})
        EXPECT_LE(codex::DecodeEncodedWords(line, charset).size(), n);
    EXPECT_FALSE(codex::JisToSjis(codex::DecodeMimeHeader(line)).empty());
    EXPECT_LE(codex::JisToSjis(line).size(), 2 * n);
    EXPECT_FALSE(codex::JisToSjis(codex::EucToJis(line)).empty());

    const std::string sjis = uni2sj::Utf8ToSjis(cutUtf8);
    EXPECT_LE(sjis.size(), cutUtf8.size());
    EXPECT_EQ(sjis.substr(sjis.size() - 2), "\xE3\x81");
}
