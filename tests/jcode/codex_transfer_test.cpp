/*
 * Feeds short inputs, well formed and malformed, to the Base64 and quoted-printable decoders and
 * to DecodeTransfer, which picks between them by letter.
 */
#include <gtest/gtest.h>

#include "bytes.h"
#include "codex.h"

using codex::DecodeBase64;
using codex::DecodeQuotedPrintable;
using codex::DecodeTransfer;

struct DecodeCase {
    std::string in;
    std::string out;
};

TEST(DecodeBase64, GroupsPaddingAndSkippedBytes) {
    // Six bits per letter are collected across skipped bytes and only whole bytes come out:
    // QQ==QQ== counts as QQQQ, 24 bits, while a lone Q has too few for a byte.
    const DecodeCase cases[] = {
        {"QUJD", "ABC"},
        {"QUI=", "AB"},
        {"QQ==", "A"},
        {"Q", ""},
        {"", ""},
        {"QU JD", "ABC"},
        {"QU\r\nJD", "ABC"},
        {"Q\x80U\xFFJD", "ABC"},
        // The pad does not end decoding: the group of four continues after it.
        {"QQ==QQ==", Bytes({0x41, 0x04, 0x10})},
        {"QUJDRA", "ABCD"},
        {"QUJDREU", "ABCDE"},
        {"////", Bytes({0xFF, 0xFF, 0xFF})},
        {"+/+/", Bytes({0xFB, 0xFF, 0xBF})},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeBase64(c.in), c.out) << c.in;
}

TEST(DecodeQuotedPrintable, UpperCaseEscapesOnly) {
    // An = without two upper-case hex digits after it is copied alone and reading goes on at the
    // next byte, so ==41 gives =A.
    const DecodeCase cases[] = {
        {"a=3Db", "a=b"},   {"a=3db", "a=3db"}, {"abc=", "abc="},   {"=4", "=4"},
        {"==41", "=A"},     {"a_b", "a_b"},     {"=1B=24B", Bytes({0x1B, 0x24, 'B'})},
        {"=FF=00", Bytes({0xFF, 0x00})},        {"=", "="},         {"x=G1", "x=G1"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeQuotedPrintable(c.in), c.out) << c.in;
}

TEST(DecodeTransfer, LetterSelectsDecoding) {
    EXPECT_EQ(DecodeTransfer('B', "QUJD"), "ABC");
    EXPECT_EQ(DecodeTransfer('b', "QUJD"), "ABC");
    EXPECT_EQ(DecodeTransfer('Q', "a=3Db"), "a=b");
    EXPECT_EQ(DecodeTransfer('q', "a=3Db"), "a=b");
    // A and NUL select no decoding, so the text comes back as it was.
    EXPECT_EQ(DecodeTransfer('A', "QUJD=3D"), "QUJD=3D");
    EXPECT_EQ(DecodeTransfer('\0', "x"), "x");
}
