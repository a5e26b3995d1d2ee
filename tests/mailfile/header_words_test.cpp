// Header text as mailers write it today, read into Shift_JIS; the results are
// compared as UTF-8 so that they read as text.
#include <gtest/gtest.h>

#include <string>

#include "header_words.h"
#include "sjis_unicode.h"

namespace {

std::string Read(std::string_view value) { return toolkit::SjisToUtf8(headerwords::Text(value)); }

}  // namespace

TEST(HeaderWords, EveryCharsetAndBothEncodings) {
    struct Case {
        const char* value;
        const char* text;
    } cases[] = {
        {"=?ISO-2022-JP?B?GyRCOzNFRBsoQiAbJEJCQE86GyhC?=", "山田 太郎"},
        {"=?iso-2022-jp?b?GyRCOzNFRBsoQiAbJEJCQE86GyhC?=", "山田 太郎"},
        {"=?ISO-2022-JP?B?GyhJNkA2RRsoQg==?=", "カタカナ"},  // a carrier's half-width kana (ESC ( I), made full-width
        {"=?ISO-2022-JP-2?B?Q2FmGyQoRCsxGyhCIBskQkZ8S1wbKEI=?=", "Café 日本"},
        {"=?UTF-8?B?8J+YgCBvaw==?=", "😀 ok"},
        {"=?UTF-8?q?Re=3A_=E4=BC=9A=E8=AD=B0?=", "Re: 会議"},
        {"=?UTF-8?Q?a_b=5Fc?=", "a b_c"},  // '_' is a space, "=5F" the underscore
        {"=?utf-8*ja?Q?=E6=97=A5?=", "日"},  // an RFC 2231 language
        {"=?Shift_JIS?B?g1yDdINn?=", "ソフト"},
        {"=?EUC-JP?B?xvzL3A==?=", "日本"},
        {"=?ISO-8859-1?Q?Caf=E9?=", "Café"},
        {"=?windows-1252?Q?=93quoted=94?=", "“quoted”"},
        {"=?EUC-KR?B?vsiz58fPvLy/5A==?=", "안녕하세요"},
        {"=?GB2312?B?xOO6ww==?=", "你好"},
        {"=?Big5?B?u0/GVw==?=", "臺灣"},
        {"=?KOI8-R?B?8NLJ18XU?=", "Привет"},
        {"=?UTF-8?B?YQ==?=", "a"},  // the pad before the close
        {"=?UTF-8?Q?" "?=", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.value), c.text) << c.value;
}

TEST(HeaderWords, AdjacentWordsJoinAndTheTextAroundThemStays) {
    struct Case {
        const char* value;
        const char* text;
    } cases[] = {
        // A character split between two words (Gmail's folded subjects; ISO-2022-JP as well).
        {"=?UTF-8?B?5Lya6K2w44Gu4w==?= =?UTF-8?B?gYrnn6XjgonjgZvjgafjgZk=?=", "会議のお知らせです"},
        {"=?UTF-8?B?5Lya6K2w44Gu4w==?=\t  =?utf-8?b?gYrnn6XjgonjgZvjgafjgZk=?=", "会議のお知らせです"},
        {"=?ISO-2022-JP?B?GyRCOw==?= =?ISO-2022-JP?B?M0VEGyhC?=", "山田"},
        // Different charsets side by side: the space between still goes.
        {"=?UTF-8?B?5Lya6K2w?= =?ISO-8859-1?Q?Caf=E9?=", "会議Café"},
        {"Re: =?ISO-2022-JP?B?GyRCOzNFRBsoQg==?= san", "Re: 山田 san"},
        {" [ml:0045] =?UTF-8?B?5Lya6K2w?=", " [ml:0045] 会議"},
        // Not words: they stay as written.
        {"=?UTF-8?B?5Lya6K2w", "=?UTF-8?B?5Lya6K2w"},
        {"=?UTF-8?X?abc?=", "=?UTF-8?X?abc?="},
        {"=??B?abc?=", "=??B?abc?="},
        {"=?UTF-8?B?abc =?UTF-8?B?5Lya?=", "=?UTF-8?B?abc 会"},
        // Raw text: ISO-2022-JP, and 8-bit bytes as they look.
        {"\x1B$B;3ED\x1B(B san", "山田 san"},
        {"Caf\xC3\xA9 \xE4\xBC\x9A\xE8\xAD\xB0", "Café 会議"},
        {"\x83\x5C\x83\x74\x83\x67", "ソフト"},
        {"\xC6\xFC\xCB\xDC", "日本"},
        {"=?x-no-such-charset?B?5Lya6K2w?=", "会議"},  // an unknown charset: the bytes as they look
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.value), c.text) << c.value;
}

TEST(HeaderWords, HostileValuesTakeLinearTime) {
    const std::string mb(1 << 20, 'A');
    // A charset name of 1 MB is no word.
    const std::string longCharset = "=?" + mb + "?B?YQ==?=";
    EXPECT_EQ(headerwords::Text(longCharset), longCharset);
    // An endless word, and one opening after another that none closes.
    const std::string endless = "=?UTF-8?B?" + mb;
    EXPECT_EQ(headerwords::Text(endless), endless);
    std::string openings;
    for (int i = 0; i < 100000; ++i) openings += "=?a?B?";
    EXPECT_EQ(headerwords::Text(openings + "?="), openings.substr(0, openings.size() - 6));  // only the last is closed
    // 100,000 words of one charset, each a character.
    std::string words;
    for (int i = 0; i < 100000; ++i) words += "=?UTF-8?B?5Lya?= ";
    std::string expected;
    for (int i = 0; i < 100000; ++i) expected += "会";
    EXPECT_EQ(Read(words), expected + " ");
}
