#include <gtest/gtest.h>

#include <string>

#include "charset_text.h"
#include "sjis_unicode.h"

namespace {

std::string Read(const std::string& label, const std::string& bytes) {
    return toolkit::SjisToUtf8(charset::Text(label, bytes));
}

}  // namespace

// Labels as mail writes them, and labels the bytes plainly contradict.
TEST(CharsetText, LabelsAndWhatTheBytesSay) {
    struct Case {
        std::string label;
        std::string bytes;
        const char* utf8;
    } cases[] = {
        {"ISO-2022-JP", "\x1B$B$\"\x1B(B", "あ"},
        {"\"utf-8\"", "\xE3\x81\x82\xF0\x9F\x98\x80", "あ😀"},
        {"Shift_JIS", "\x82\xA0\xB1", "あｱ"},
        {"euc-jp", "\xA4\xA2\x8E\xB1", "あｱ"},
        {"iso-8859-1", "Caf\xE9", "Café"},
        {"windows-1252", "\x93quoted\x94", "“quoted”"},
        {"koi8-r", "\xF0\xD2\xC9\xD7\xC5\xD4", "Привет"},
        {"gb2312", "\xC4\xE3\xBA\xC3", "你好"},
        {"big5", "\xA7\x41\xA6\x6E", "你好"},
        {"ks_c_5601-1987", "\xC7\xD1", "한"},
        {"unicode-1-1-utf-7", "+MMYwuTDI-", "テスト"},
        // Labels the bytes contradict.
        {"us-ascii", "\x1B$B$\"\x1B(B", "あ"},
        {"iso-2022-jp", "\x93\xFA\x96\x7B", "日本"},
        {"utf-8", "\x93\xFA\x96\x7B", "日本"},
        {"shift_jis", "\xE6\x97\xA5", "日"},
        // No label: the bytes decide.
        {"", "\xE6\x97\xA5\xE6\x9C\xAC", "日本"},
        {"", "\xC6\xFC\xCB\xDC", "日本"},
        {"", "\x93\xFA\x96\x7B", "日本"},
        {"", "Fr\xF6sche", "Frösche"},
        // Unknown or absurd labels read as guessed; bad UTF-8 is marked.
        {"x-no-such-charset", "\xE6\x97\xA5", "日"},
        {std::string(200, 'a'), "abc", "abc"},
        {"utf-8", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.label, c.bytes), c.utf8) << c.label << " " << c.bytes;
}
