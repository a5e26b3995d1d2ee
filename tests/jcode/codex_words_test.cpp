#include <gtest/gtest.h>

#include "bytes.h"
#include "codex.h"

using codex::DecodeEncodedWords;
using codex::DecodeMimeHeader;
using codex::JisToSjis;

namespace {
const std::string kJisTo = Bytes({0x1B, 0x24, 0x42, 0x24, 0x48, 0x1B, 0x28, 0x42});  // "と" in ISO-2022-JP
const std::string kSjisTo = Bytes({0x82, 0xC6});
}  // namespace

TEST(DecodeEncodedWords, WordsOfTheCharset) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"=?ISO-2022-JP?B?GyRCJEgbKEI=?=", kJisTo},
        {"=?iso-2022-jp?b?GyRCJEgbKEI=?=", kJisTo},
        {"Re: =?ISO-2022-JP?B?GyRCJEgbKEI=?= end", "Re: " + kJisTo + " end"},
        // Adjacent words are not joined: the space between them stays.
        {"=?ISO-2022-JP?B?QQ==?= =?ISO-2022-JP?Q?B?=", "A B"},
        {"=?ISO-8859-1?Q?caf=E9?=", "=?ISO-8859-1?Q?caf=E9?="},
        {"=?ISO-2022-JP?B?\?=x", "x"},                       // empty word yields nothing
        {"=?ISO-2022-JP?X?abc?=", "abc"},                    // unknown letter: text unchanged
        {"=?ISO-2022-JP?B?QUJD", "ABC"},                     // unterminated: decoded to the end
        {"=?ISO-2022-JP?B?QUJD=?ISO-2022-JP?B?REVG?=", "DEF"},  // second opening drops the first
        {"=?ISO-2022-JP? ?QUJD?= x", "QUJD?= x"},            // a space letter opens no word
        {"=?ISO-2022-JP?BQUJD?=", "=?ISO-2022-JP?BQUJD?="},  // no '?' after the letter
        {"a?=b", "a?=b"},                                    // closing outside a word is text
        {"=?ISO-2022-JP?", "=?ISO-2022-JP?"},
        {"=?", "=?"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeEncodedWords(c.in, "iso-2022-jp"), c.out) << c.in;
}

TEST(DecodeMimeHeader, FourCharsetsFinishedByJisToSjis) {
    struct Case {
        std::string in;
        std::string sjis;
    } cases[] = {
        {"=?ISO-2022-JP?B?GyRCJEgbKEI=?=", kSjisTo},
        // EUC-JP "と" is A4 C8.
        {"=?EUC-JP?B?pMg=?=", kSjisTo},
        {"=?euc-jp?Q?=A4=C8?=", kSjisTo},
        {"=?SHIFT_JIS?B?gsY=?=", kSjisTo},
        {"=?UTF-8?B?44Go?=", kSjisTo},
        {"=?utf-8?q?=E3=81=A8?=", kSjisTo},
        {"Plain subject", "Plain subject"},
        {"=?ISO-8859-1?Q?caf=E9?=", "=?ISO-8859-1?Q?caf=E9?="},
        // Shift_JIS bytes outside words survive every step.
        {Bytes({0x82, 0xA0}) + " =?ISO-2022-JP?B?GyRCJEgbKEI=?=", Bytes({0x82, 0xA0, ' ', 0x82, 0xC6})},
        {"a=?UTF-8?B?44Go?=b=?ISO-2022-JP?B?GyRCJEgbKEI=?=c", "a" + kSjisTo + "b" + kSjisTo + "c"},
    };
    for (const auto& c : cases) EXPECT_EQ(JisToSjis(DecodeMimeHeader(c.in)), c.sjis) << c.in;
}

TEST(DecodeMimeHeader, MarkerMissingLeavesValueUntouched) {
    // Without "=?UTF-8?" the UTF-8 bytes outside words are not converted.
    const std::string raw = "\xE3\x81\xA8 =?ISO-2022-JP?B?QUJD?=";
    EXPECT_EQ(DecodeMimeHeader(raw), "\xE3\x81\xA8 ABC");
    // With it, the whole value goes through the UTF-8 conversion.
    EXPECT_EQ(DecodeMimeHeader("\xE3\x81\xA8 =?UTF-8?B?QUJD?="), kSjisTo + " ABC");
}
