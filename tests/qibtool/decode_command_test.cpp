/*
 * Runs qibtool in-process on string streams and checks its exit code, stdout and stderr, mainly
 * for the decode command. Good input must give code 0 and an empty stderr; bad arguments must give
 * code 2, an empty stdout and one line on stderr.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "qibtool.h"

namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

Result RunTool(std::vector<std::string> args, const std::string& input = {}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = qibtool::Run(args, in, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

// Each line is decoded on its own: in the first case "ab" stays ASCII although the line before
// ended in two-byte mode. Output lines end in LF even when the input's last line has no break, but
// empty input gives no output.
TEST(QibtoolDecode, ModesLineByLine) {
    struct Case {
        std::vector<std::string> args;
        std::string in;
        std::string out;
    } cases[] = {
        // Lines split at CR LF, LF and CR; escapes do not carry across lines.
        {{"decode", "jis", "--sjis"}, "\x1B$B$\"\r\nab\rc\n", "\x82\xA0\nab\nc\n"},
        {{"decode", "jis"}, "\x1B$B$\"\x1B(B", "\xE3\x81\x82\n"},
        {{"decode", "--sjis", "euc"}, "\xA4\xA2x", "\x82\xA0x\n"},
        {{"decode", "utf8", "--sjis"}, "\xE3\x81\x82", "\x82\xA0\n"},
        {{"decode", "base64", "--sjis"}, "GyRCJCIbKEI=\nQUJD\n", "\x82\xA0\nABC\n"},
        {{"decode", "qp", "--sjis"}, "=1B$B$\"=1B(B=\n", "\x82\xA0=\n"},
        {{"decode", "header"}, "Subject: =?ISO-2022-JP?B?GyRCJEgbKEI=?=\n", "Subject: \xE3\x81\xA8\n"},
        // Bytes that are not CP932 show as U+FFFD in UTF-8 output.
        {{"decode", "jis"}, "\x80", "\xEF\xBF\xBD\n"},
        {{"decode", "jis"}, "", ""},
    };
    for (const auto& c : cases) {
        const Result r = RunTool(c.args, c.in);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

TEST(QibtoolDecode, UsageErrors) {
    const std::vector<std::vector<std::string>> bad = {
        {"decode"}, {"decode", "rot13"}, {"decode", "jis", "--utf16"}, {"decode", "jis", "euc"}, {"nosuch"}, {}};
    for (const auto& args : bad) {
        // The input "x" would show up in stdout if decoding began before the arguments were
        // checked.
        const Result r = RunTool(args, "x");
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        // One line on stderr.
        ASSERT_FALSE(r.err.empty());
        // The first line break must be the last character. On an empty string size() - 1 wraps
        // round to npos and this would pass, hence the assertion before it.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

TEST(QibtoolHelp, ListsSubcommands) {
    const Result r = RunTool({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("decode"), std::string::npos);
}
