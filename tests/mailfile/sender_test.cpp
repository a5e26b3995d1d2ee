// The sender's name and address from the From values mailers write.
#include <gtest/gtest.h>

#include <string>

#include "sender.h"
#include "sjis_unicode.h"

// ReadSender takes the first mailbox of the value and hands back its name in Shift_JIS and its
// address as written. Without a name it gives No Name, even for an empty value. In a group the
// first member counts, so Team is not the name, while a group without members gives its own name
// and an empty address.
TEST(Sender, NameAndAddressOfTheFirstMailbox) {
    struct Case {
        // The text after the field's colon, hence the leading blank, which must not reach the
        // name.
        const char* value;
        const char* name;  // UTF-8
        const char* address;
    } cases[] = {
        {" Taro Yamada <taro@gmail.com>", "Taro Yamada", "taro@gmail.com"},                              // Gmail, Thunderbird
        {" =?iso-2022-jp?B?GyRCOzNFRBsoQiAbJEJCQE86GyhC?= <taro@example.co.jp>", "山田 太郎", "taro@example.co.jp"},  // Outlook
        {" \"=?ISO-2022-JP?B?GyRCOzNFRBsoQiAbJEJCQE86GyhC?=\" <a@b>", "山田 太郎", "a@b"},                // older Japanese mailers
        {" =?utf-8?Q?=E5=B1=B1=E7=94=B0?= <taro@icloud.com>", "山田", "taro@icloud.com"},                 // iPhone
        {" =?UTF-8?Q?Yamada,_Taro?= <a@b>", "Yamada, Taro", "a@b"},  // a comma inside a word
        {" \"Taro Yamada\" <taro@example.jp>", "Taro Yamada", "taro@example.jp"},
        {" 'Taro Yamada' <taro@example.jp>", "Taro Yamada", "taro@example.jp"},
        {" \"Sato \\\"Taro\\\"\" <a@b>", "Sato \"Taro\"", "a@b"},
        {" Taro (work) <a@b> (more)", "Taro", "a@b"},
        {" taro@example.jp", "No Name", "taro@example.jp"},
        {" <taro@example.jp>", "No Name", "taro@example.jp"},
        {" \"\" < taro@example.jp >", "No Name", "taro@example.jp"},
        {" taro@example.jp (Taro Yamada)", "Taro Yamada", "taro@example.jp"},
        {" <taro@example.jp> (Taro Yamada)", "Taro Yamada", "taro@example.jp"},
        {" A <a@x>, B <b@y>", "A", "a@x"},
        {" a@x, b@y", "No Name", "a@x"},
        {" Team: a@x, Taro <b@y>;", "No Name", "a@x"},
        {" Team: Taro <a@x>, b@y;", "Taro", "a@x"},
        {" undisclosed-recipients:;", "undisclosed-recipients", ""},
        {" MAILER-DAEMON", "No Name", "MAILER-DAEMON"},
        {"", "No Name", ""},
        // Raw bytes: a Shift_JIS name whose second bytes are '\' (ソ, 表), one
        // right before the closing quote; UTF-8; ISO-2022-JP holding '"' (あ).
        {" \"\x83\x5C\x83\x74\x83\x67\" <soft@example.jp>", "ソフト", "soft@example.jp"},
        {" \"\x95\x5C\" <hyo@example.jp>", "表", "hyo@example.jp"},
        {" \xE5\xB1\xB1\xE7\x94\xB0 <a@b>", "山田", "a@b"},
        {" \"\x1B$B$\"\x1B(B\" <a@b>", "あ", "a@b"},
        // Broken ones: an unclosed quote or comment is plain text, a cut-short address runs to the end.
        {" \"Taro <a@b>", "Taro", "a@b"},
        {" Taro (work <a@b>", "Taro (work", "a@b"},
        {" Taro <a@b", "Taro", "a@b"},
        {" >a@x<", "No Name", "a@x"},
        {" <a@x> \"one quote", "No Name", "a@x"},
        {" \"=?ISO-2022-JP?B?\" x", "=?ISO-2022-JP?B?", "x"},
    };
    // Both strings outlive the loop and start filled, so a call that leaves one untouched shows up
    // as a leftover of the case before.
    std::string name = "stale", address = "stale";
    for (const Case& c : cases) {
        ReadSender(c.value, name, address);
        EXPECT_EQ(toolkit::SjisToUtf8(name), c.name) << c.value;
        EXPECT_EQ(address, c.address) << c.value;
    }
}

// Nothing here measures time: a reader that searched to the end again from each quote, bracket or
// opening would need around 2^40 steps on a megabyte, and the test would seem to hang.
TEST(Sender, HostileValuesTakeLinearTime) {
    std::string name, address;
    const std::string mb(1 << 20, 'x');
    std::string commas, openings;
    // These openings of encoded words have no end of their own; a single ?= is added behind the
    // last one below.
    for (int i = 0; i < (1 << 19); ++i) commas += " ,", openings += "=?a?B?";
    for (const std::string& value : {std::string(1 << 20, '"'), "\"" + mb, std::string(1 << 20, '('), "<" + mb,
                                     std::string(1 << 19, '\\') + std::string(1 << 19, '"'), "=?" + mb + "?B?YQ==?= <a@b>",
                                     commas, openings + "?="}) {
        ReadSender(value, name, address);
        // No Name stands in where no name is found, so the name has something in it either way.
        EXPECT_FALSE(name.empty());
    }
    // 5Lya is 会, two bytes in Shift_JIS, so 100,000 words make 200,000 bytes. The blanks between
    // neighbouring encoded words must go; kept, they would add 99,999 more.
    std::string words;
    for (int i = 0; i < 100000; ++i) words += "=?UTF-8?B?5Lya?= ";
    ReadSender(words + "<a@b>", name, address);
    EXPECT_EQ(name.size(), 200000u);  // one Shift_JIS character a word
    EXPECT_EQ(address, "a@b");
}
