#include <gtest/gtest.h>

#include "hint_text.h"

TEST(ReplaceWithLineBreaks, SeparatorOnlyAtCharacterStarts) {
    const std::string sharp = "\x81\x94";  // the full-width number sign
    struct Case {
        std::string text;
        std::string out;
    } cases[] = {
        {"", ""},
        {"one" + sharp + "two" + sharp, "one\ntwo\n"},
        {sharp + sharp, "\n\n"},
        {"no separator", "no separator"},
        // 0x81 0x81 then 0x94: the second 0x81 is a trail byte, so no match there.
        {"\x81\x81\x94", "\x81\x81\x94"},
        {"\x82\xA0" + sharp + "x", "\x82\xA0\nx"},
        {"ab\x81", "ab\x81"},  // lead byte at the end
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceWithLineBreaks(c.text, sharp), c.out);
}
